// Asks a player who has a phone linked to prove it with a code, before another account is linked.
#pragma once

#include "account/code_countdown.h"
#include "framework/node.h"

class BindWQCheckNode : public Node {
 public:
  void Open() override;
  void CommonSuccessResult(const protocol::Msg_S2C& msg) override;
  void CommonFailedResult(const protocol::CommonResult_S2C& msg) override;

  /// Of the screen that asked for the check. It closes this node.
  Action checkSuccess;

 private:
  void SendCode();
  void CheckPhoneAndCode();
  void OnChecked();

  Ref<SceneObject> btnCheck_;
  Ref<CodeCountdown> btnSendCode_;
  Ref<InputField> inputPhoneNum_, inputCode_;
  InFlight checking_;

  TEMPLATE_FIELDS(BindWQCheckNode, Node, btnCheck_, btnSendCode_, inputPhoneNum_, inputCode_)
};
