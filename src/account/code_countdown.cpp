#include "account/code_countdown.h"

#include "framework/tips.h"
#include "framework/translate.h"
#include "protocol/envelope.pb.h"
#include "text/login.h"
#include "util/runtime_tool.h"

REGISTER_COMPONENT(CodeCountdown);

bool CodeCountdown::CheckPhone(const std::string& phone) {
  if (RuntimeTool::IsRightTelNum(phone)) return true;
  tips::Notice(text::kEnterValidPhone);
  return false;
}

bool CodeCountdown::CheckPhoneAndCode(const std::string& phone, const std::string& code) {
  if (!CheckPhone(phone)) return false;
  if (code.empty()) tips::Notice(text::kEnterPhoneCode);
  return !code.empty();
}

void CodeCountdown::InitSendCode() {
  isSendding_ = isSent_ = false;
  second_ = LoginManager::kCodeSeconds;
  timer_ = 1;  // The first step comes at once.
  codeText_->SetText(Translate(text::kSendCode));
}

void CodeCountdown::SendCode(const std::string& phone) {
  if (std::exchange(isSendding_, true)) return;
  protocol::RequestPhoneCode_C2S body;
  body.set_phonenum(phone);
  // The countdown starts once the code has gone; until then the player sees that it is awaited.
  Request(body)
      .WithSpinner()
      .OnReply(Bind(this, [this] { isSent_ = isSendding_; }))
      .OnFailure(Bind(this, &CodeCountdown::InitSendCode))
      .Send();
}

void CodeCountdown::Update() {
  if (!isSent_) return;
  timer_ += Clock::DeltaTime();
  if (timer_ < 1) return;
  timer_ = 0;
  if (--second_ <= 0) return InitSendCode();
  codeText_->SetText(Translate(text::kCodeCountdown, second_));
}
