#include "account/binding_third_panl.h"

#include "account/global_data.h"
#include "account/login_node.h"
#include "framework/tips.h"
#include "net/message_processor.h"
#include "protocol/envelope.pb.h"
#include "text/login.h"
#include "util/runtime_tool.h"

REGISTER_COMPONENT(BindingThirdPanl);

using protocol::BIND_APPLE_ID, protocol::BIND_QQ, protocol::BIND_WECHAT;

void BindingThirdPanl::OnCreate() {
  OnClick(btnSendCode_->object(), Bind(this, &BindingThirdPanl::BtnSendCodeClick));
  OnClick(btnBinding_, Bind(this, &BindingThirdPanl::BtnBindindClick));
  OnClick(btnBindingWechat_, Bind(this, &BindingThirdPanl::Choose, BIND_WECHAT));
  OnClick(btnBindingQQ_, Bind(this, &BindingThirdPanl::Choose, BIND_QQ));
  OnClick(btnBindiOS_, Bind(this, &BindingThirdPanl::Choose, BIND_APPLE_ID));
  OnClick(closeBtn, Bind(loginNode_, &LoginNode::Close, true));
  MessageProcessor::news().bindResult += Bind(this, &BindingThirdPanl::BindThirdResult);
}

void BindingThirdPanl::Open() {
  object().SetActive(true);
  giftTitle_->SetActive(!GlobalData::Instance().IsNewPlayer());
  btnSendCode_->InitSendCode();
  RefreshView();
  thirdBtnContent_->SetActive(AccountBinder::IsAnyAvailable());
}

void BindingThirdPanl::RefreshView() {
  const auto isOffered = [](protocol::BindAccountType account) {
    return AccountBinder::IsAvailable(account) && !AccountBinder::IsBound(account);
  };
  btnBindingWechat_->SetActive(isOffered(BIND_WECHAT));
  btnBindingQQ_->SetActive(isOffered(BIND_QQ));
  btnBindiOS_->SetActive(isOffered(BIND_APPLE_ID));
}

void BindingThirdPanl::BtnSendCodeClick() {
  binder_.SendCode(inputPhoneNum_->text(), btnSendCode_,
                   Bind(this, &BindingThirdPanl::ChooseLoginOldAccount));
}

void BindingThirdPanl::Choose(protocol::BindAccountType account) {
  AccountBinder::Begin(account, Bind(this, &BindingThirdPanl::CheckSuccess));
}

void BindingThirdPanl::BindThirdResult(const protocol::RequestBindThirdAccount_S2C& result) {
  if (result.bindhashistory()) return ChooseLoginOldAccount();
  if (!result.thestate()) return tips::NoticeError(result.errorcode());
  AccountBinder::ApplySuccess();
  RefreshView();
  loginNode_->Linked();
}

void BindingThirdPanl::ChooseLoginOldAccount() {
  if (loginNode_->isClosing()) return;
  Close();
  backdrop_->SetActive(true);
  tips::Ask({.text = text::kUseOldAccount,
             .onConfirm = Bind(this, &BindingThirdPanl::SwitchAccount),
             .onCancel = Bind(this, &BindingThirdPanl::KeepThisAccount),
             .confirmCaption = text::kGoSignIn});
}

void BindingThirdPanl::SwitchAccount() {
  backdrop_->SetActive(false);
  const std::string phone = inputPhoneNum_->text();
  loginNode_->SwitchToOldAccount(RuntimeTool::IsRightTelNum(phone) ? phone : "");
}

void BindingThirdPanl::KeepThisAccount() {
  backdrop_->SetActive(false);
  object().SetActive(true);
  inputPhoneNum_->SetText("");
  inputCode_->SetText("");
  LoginManager::Instance().loginOrBind = LoginManager::LoginOrBind::BindThird;
}

void BindingThirdPanl::CommonSuccessResult(const protocol::Msg_S2C& msg) const {
  if (msg.commonresult().protoid() == protocol::REQUEST_PHONE_CODE_C2S) tips::Notice(text::kCodeSentToPhone);
}

void BindingThirdPanl::CommonFailedResult(const protocol::CommonResult_S2C& msg) const {
  const protocol::ProtoId request = msg.protoid();
  if (request == protocol::REQUEST_BIND_THIRD_ACCOUNT_C2S || request == protocol::REQUEST_PHONE_CODE_C2S ||
      request == protocol::REQUEST_PHONE_REGISTERED_STATUS_C2S) {
    tips::NoticeError(protocol::ErrorCodeOf(msg));
  }
}
