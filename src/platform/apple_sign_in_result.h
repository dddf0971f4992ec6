// What Sign in with Apple answers.
#pragma once

#include <string>

struct AppleSignInResult {
  enum Error : int { kNone = 0, kUnspecified = 1000, kCancelled, kInvalidResponse, kNotHandled, kFailed };

  struct UserInfo {
    std::string userId;  ///< A credential, like the token: never log it. Empty unless the sign-in succeeded.
    std::string email;
    std::string displayName;
    std::string idToken;
    std::string error;
    int userDetectionStatus = 0;
  };

  int credentialState = 0;
  UserInfo userInfo;
  int error = kNone;
};
