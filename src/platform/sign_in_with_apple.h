// Sign in with Apple, as a component beside the bridge that uses it.
#pragma once

#include "engine/device/host_bridge.h"
#include "engine/prelude.h"
#include "platform/apple_sign_in_result.h"

class SignInWithApple : public Component, public engine::HostListener {
 public:
  /// The host answers here with a JSON object that has the members of the result and of its user.
  static constexpr const char* kAnswerMethod = "AppleLoginCallback";

  /// `callback` runs once, also when the host has no such sign-in.
  void Login(Callback<const AppleSignInResult&> callback);

 private:
  void OnAnswer(const std::string& text);

  Callback<const AppleSignInResult&> callback_;
};
