// The button that asks for a phone code, and counts down the minute in which the code holds.
#pragma once

#include <string>

#include "account/login_manager.h"
#include "engine/prelude.h"

class CodeCountdown : public Component {
 public:
  /// False, with a tip, unless it is a phone number.
  static bool CheckPhone(const std::string& phone);
  /// The same, and there must be a code.
  static bool CheckPhoneAndCode(const std::string& phone, const std::string& code);

  /// Back to idle.
  void InitSendCode();
  /// Only while idle. However the request fails, the button is idle again.
  void SendCode(const std::string& phone);

  /// A code has been asked for, or the countdown runs.
  bool isSendding() const { return isSendding_; }
  int second() const { return second_; }

 protected:
  void Update() override;
  double NextWork() const override { return isSent_ ? 0 : INFINITY; }

 private:
  bool isSendding_ = false;
  bool isSent_ = false;
  int second_ = LoginManager::kCodeSeconds;
  float timer_ = 1;

  Ref<Text> codeText_;

  TEMPLATE_FIELDS(CodeCountdown, Component, codeText_)
};
