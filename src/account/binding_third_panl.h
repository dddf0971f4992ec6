// The login screen's panel that makes a guest permanent, by linking a phone, WeChat, QQ or Apple.
#pragma once

#include "account/account_binder.h"
#include "ui/widgets/switch_animation.h"

class LoginNode;

class BindingThirdPanl : public Component {
 public:
  void Open();
  void RefreshView();
  void Close() { object().SetActive(false); }

  void CheckSuccess() { binder_.CheckSuccess(); }
  void BindThirdResult(const protocol::RequestBindThirdAccount_S2C& result);
  void CommonSuccessResult(const protocol::Msg_S2C& msg) const;
  void CommonFailedResult(const protocol::CommonResult_S2C& msg) const;

  Ref<SceneObject> closeBtn;
  Ref<UISwitchAnimation> anim;

 protected:
  void OnCreate() override;

 private:
  void BtnSendCodeClick();
  void BtnBindindClick() { binder_.BindPhone(inputPhoneNum_->text(), inputCode_->text()); }
  void Choose(protocol::BindAccountType account);
  /// The phone or account belongs to another player, whom this one may become instead.
  void ChooseLoginOldAccount();
  void SwitchAccount();
  void KeepThisAccount();

  Ref<LoginNode> loginNode_;
  Ref<SceneObject> backdrop_, btnBinding_;
  Ref<CodeCountdown> btnSendCode_;
  Ref<InputField> inputPhoneNum_, inputCode_;
  Ref<SceneObject> giftTitle_, btnBindingWechat_, btnBindingQQ_, btnBindiOS_, thirdBtnContent_;
  AccountBinder binder_;

  TEMPLATE_FIELDS(BindingThirdPanl, Component, loginNode_, closeBtn, anim, backdrop_, btnBinding_,
                  btnSendCode_, inputPhoneNum_, inputCode_, giftTitle_, btnBindingWechat_, btnBindingQQ_,
                  btnBindiOS_, thirdBtnContent_)
};
