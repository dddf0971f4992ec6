// The steps of linking a phone or another account, which the login screen and the settings share.
#pragma once

#include <string>

#include "account/code_countdown.h"
#include "net/request.h"
#include "platform/apple_sign_in_result.h"

/// A member of the screen that binds; its subscriptions end with it. The server's answer to a binding
/// arrives through `MessageProcessor::news().bindResult`.
class AccountBinder : public Tracked {
 public:
  /// Whether this device can sign in with WeChat, QQ or Apple.
  static bool IsAvailable(protocol::BindAccountType type);
  static bool IsAnyAvailable();
  static bool IsBound(protocol::BindAccountType type);

  /// Asks for a code, unless the number belongs to an account: then `onTaken` runs.
  void SendCode(const std::string& phone, const Ref<CodeCountdown>& countdown, Action onTaken);
  void BindPhone(const std::string& phone, const std::string& code);

  /// Makes `type` the current kind of binding. `checkSuccess` runs at once or, if the player has a phone
  /// linked, when they have proved it.
  static void Begin(protocol::BindAccountType type, Action checkSuccess);
  /// Signs in with the account of the current kind, and asks the server to link it.
  void CheckSuccess();

  /// For a binding that succeeded: updates the user, and tells of it and of any reward.
  static void ApplySuccess();

 private:
  void BindingWechat(const std::string& wechatInfo);
  void BindingQQ(const std::string& qqInfo);
  void BindiOS(const AppleSignInResult& result);
  void BindAccount(protocol::BindAccountType type, const std::string& openId,
                   const std::optional<std::string>& unionId = std::nullopt);

  InFlight askingStatus_, binding_;
};
