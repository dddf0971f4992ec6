#include "account/bind_wq_check_node.h"

#include "framework/tips.h"
#include "protocol/envelope.pb.h"
#include "text/login.h"

REGISTER_COMPONENT(BindWQCheckNode);

void BindWQCheckNode::Open() {
  Node::Open();
  OnClick(btnSendCode_->object(), Bind(this, &BindWQCheckNode::SendCode));
  OnClick(btnCheck_, Bind(this, &BindWQCheckNode::CheckPhoneAndCode));
  inputPhoneNum_->SetText("");
  inputCode_->SetText("");
  btnSendCode_->InitSendCode();
}

void BindWQCheckNode::SendCode() {
  const std::string phone = inputPhoneNum_->text();
  if (!btnSendCode_->isSendding() && CodeCountdown::CheckPhone(phone)) btnSendCode_->SendCode(phone);
}

void BindWQCheckNode::CheckPhoneAndCode() {
  protocol::RequestCheckPhoneCode_C2S body;
  body.set_phone(inputPhoneNum_->text());
  body.set_code(inputCode_->text());
  if (!CodeCountdown::CheckPhoneAndCode(body.phone(), body.code())) return;
  Request(body).OneAtATime(checking_).WithSpinner().OnReply(Bind(this, &BindWQCheckNode::OnChecked)).Send();
}

void BindWQCheckNode::OnChecked() {
  if (isClosing()) return;
  tips::Notice(text::kPhoneChecked);
  checkSuccess();
}

void BindWQCheckNode::CommonSuccessResult(const protocol::Msg_S2C& msg) {
  if (msg.commonresult().protoid() == protocol::REQUEST_PHONE_CODE_C2S) tips::Notice(text::kCodeSentToPhone);
}

void BindWQCheckNode::CommonFailedResult(const protocol::CommonResult_S2C& msg) {
  Node::CommonFailedResult(msg);
  if (msg.protoid() == protocol::REQUEST_CHECK_PHONE_CODE_C2S ||
      msg.protoid() == protocol::REQUEST_PHONE_CODE_C2S)
    tips::NoticeError(protocol::ErrorCodeOf(msg));
}
