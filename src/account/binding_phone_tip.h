// The settings screen's popup for linking a phone. That screen hears the result, and closes it.
#pragma once

#include "account/account_binder.h"
#include "ui/widgets/switch_animation.h"

class BindingPhoneTip : public Component {
 public:
  /// The inputs keep their text.
  void Open();
  void Close() { anim_->PlayExitAnimation(Bind(this, &BindingPhoneTip::Hide)); }
  void Hide() { object().SetActive(false); }

  bool isOpenning = false;

 private:
  void BtnSendCodeClick();
  /// The number belongs to another account: a guest may sign in to that one instead.
  void OnTaken();
  void SignInThere();
  void BtnBindindClick() { binder_.BindPhone(inputPhoneNum_->text(), inputCode_->text()); }

  Ref<SceneObject> btnBinding_;
  Ref<CodeCountdown> btnSendCode_;
  Ref<InputField> inputPhoneNum_, inputCode_;
  Ref<UISwitchAnimation> anim_;
  OptionalRef<SceneObject> overBindingTip_;
  AccountBinder binder_;

  TEMPLATE_FIELDS(BindingPhoneTip, Component, btnBinding_, btnSendCode_, inputPhoneNum_, inputCode_, anim_,
                  overBindingTip_)
};
