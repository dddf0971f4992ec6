#include "account/binding_phone_tip.h"

#include "account/login_node.h"
#include "account/user_info_model.h"
#include "framework/node_manager.h"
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
  binder_.SendCode(inputPhoneNum_->text(), btnSendCode_, Bind(this, &BindingPhoneTip::OnTaken));
}

void BindingPhoneTip::OnTaken() {
  // A player of an account can sign out and in to that one; a guest has no other way there.
  if (!UserInfoModel::Instance().IsGuest()) return tips::Notice(text::kPhoneTaken);
  tips::Ask({.text = text::kUseOldAccount,
             .onConfirm = Bind(this, &BindingPhoneTip::SignInThere),
             .confirmCaption = text::kGoSignIn});
}

void BindingPhoneTip::SignInThere() {
  Hide();
  if (const Ref<LoginNode> login = NodeManager::OpenNode<LoginNode>())
    login->SwitchToOldAccount(inputPhoneNum_->text());
}
