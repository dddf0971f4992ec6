/*
 * Starts an Apple sign-in on the host and turns its JSON answer, which arrives later as a message,
 * into a result. `callback_` marks that a caller is waiting: it is emptied as it is run, by an
 * answer or by a failed start, so a further answer is only logged.
 */
#include "platform/sign_in_with_apple.h"

#include <nlohmann/json.hpp>

#include "util/host_classes.h"
#include "util/json_extension.h"

void SignInWithApple::Login(Callback<const AppleSignInResult&> callback) {
  callback_ = std::move(callback);
  // Listening starts before the host is called, so that even an immediate answer is heard. The
  // object's name passed below tells the host where to send it.
  Listen(kAnswerMethod, Bind(this, &SignInWithApple::OnAnswer));
  try {
    engine::HostClass(host_class::AppleSignIn()).CallStatic("Login", object().name());
  } catch (const engine::HostError& error) {
    engine::LogWarning(error.what());
    std::exchange(callback_, {})({.error = AppleSignInResult::kUnspecified});
  }
}

void SignInWithApple::OnAnswer(const std::string& text) {
  if (!callback_) return engine::LogWarning("Apple answered a sign-in that nobody waits for");
  const Json answer = JsonExtension::Parse(text);
  AppleSignInResult result{
      .credentialState = JsonExtension::TryGetInt(answer, "credentialState"),
      .userInfo = {.userId = JsonExtension::TryGetString(answer, "userId"),
                   .email = JsonExtension::TryGetString(answer, "email"),
                   .displayName = JsonExtension::TryGetString(answer, "displayName"),
                   .idToken = JsonExtension::TryGetString(answer, "idToken"),
                   .error = JsonExtension::TryGetString(answer, "userError"),
                   .userDetectionStatus = JsonExtension::TryGetInt(answer, "userDetectionStatus")},
      .error = JsonExtension::TryGetInt(answer, "error")};
  // A success without a user id becomes an error, so a result with `kNone` does carry an id.
  if (result.error == AppleSignInResult::kNone && result.userInfo.userId.empty())
    result.error = AppleSignInResult::kInvalidResponse;
  // The member is emptied before the callback runs, so a new login started inside it keeps its own
  // callback.
  std::exchange(callback_, {})(result);
}
