#include "account/binding_phone_tip.h"

#include "framework/tips.h"
#include "text/login.h"
#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(BindingPhoneTip);

void BindingPhoneTip::Open() {
  object().SetActive(true);
  isOpenning = true;
  OnClick(btnSendCode_->object(), Bind(this, &BindingPhoneTip::BtnSendCodeClick));
  OnClick(btnBinding_, Bind(this, &BindingPhoneTip::BtnBindindClick));
  btnSendCode_->InitSendCode();
}

void BindingPhoneTip::BtnSendCodeClick() {
  binder_.SendCode(inputPhoneNum_->text(), btnSendCode_, [] { tips::Notice(text::kPhoneTaken); });
}
