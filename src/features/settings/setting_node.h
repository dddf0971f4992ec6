// The settings: the switches, the rest reminder, the player's linked accounts, and the ways to reach us.
#pragma once

#include "account/account_binder.h"
#include "account/user_info_model.h"
#include "framework/node.h"
#include "ui/widgets/toogle_button.h"

class BindingPhoneTip;
class BindingThirdTip;
class ContactUsTip;
class EstimateTip;
class InputCDKEYTip;
class OverBindingTip;

// The popups are part of this screen and most are hidden again at each Open, while the time
// picker, the login and the profile open as nodes of their own.
class SettingNode : public Node {
 public:
  void Init() override;
  void Open() override;
  void Close(bool isActiveClose = true) override;
  void CommonFailedResult(const protocol::CommonResult_S2C& msg) override;

  // Both run at Open and again on each change of the model, so they must stay repeatable.
  void UpdateOtherInfo(const UserOtherInfoModel& model);
  void UpdateSimpleInfo(const SimpleUserInfoModel& model);
  /// The player may link an account now: starts the sign-in with it.
  void CheckSuccess() { binder_.CheckSuccess(); }
  // Does nothing while a login screen exists. A failure leaves the linking popup open, and a
  // success closes it.
  void BindThirdResult(const protocol::RequestBindThirdAccount_S2C& result);

 private:
  void WireSwitches();
  void WireAccount();

  void SetSignOutStatus();
  // Doubles as the picker's reset action, so one choice may run it twice; it only repaints.
  void TimeClock();
  void RequestCDKActiveC2S();
  void RequestCDKActiveS2C(const protocol::Msg_S2C& msg);

  // Static, as they write to the global data and need no node.
  static void Bgm(bool isOn);
  static void Audio(bool isOn);
  static void AutoTag(bool isOn);
  void ClickBgm() { toogleBgm_->OnClick(); }
  void ClickAutoTag();
  static void ClickNickName();
  static void ClickTimeClock();
  void ClickBindingPhone();
  static void ClickSignOut();

  Ref<SceneObject> btnNickName_, btnTimeClock_, timeClockUnit_;
  Ref<Text> nickNameText_, timeClockText_;
  Ref<ToogleButton> toogleBgm_, toogleAudio_, toogleAutoTag_;
  // `bindWechatOrQQ_` is shown or hidden by availability, and `btnBindingWechatOrQQ_` takes the
  // tap.
  Ref<SceneObject> btnBindingPhone_, bindWechatOrQQ_, btnBindingWechatOrQQ_, btnBindiOS_;
  Ref<Text> bindingPhoneText_, bindingWeachtOrQQText_, bindiOSText_;
  // `cdk_` appears once the server allows it, and `btnCDKEY_` opens the popup.
  Ref<SceneObject> cdk_, btnCDKEY_, btnEstimate_, btnContactUs_, btnAbout_, btnSignOut_;

  Ref<InputCDKEYTip> inputCDKEYTip_;
  Ref<EstimateTip> estimateTip_;
  Ref<ContactUsTip> contactUsTip_;
  Ref<BindingPhoneTip> bindingPhoneTip_;
  Ref<OverBindingTip> overBindingTip_;
  Ref<BindingThirdTip> bindingThirdTip_;

  // Held by value, so it lives as long as the node; the linking popup reaches it through
  // CheckSuccess.
  AccountBinder binder_;

  TEMPLATE_FIELDS(SettingNode, Node, btnNickName_, btnTimeClock_, timeClockUnit_, nickNameText_,
                  timeClockText_, toogleBgm_, toogleAudio_, toogleAutoTag_, btnBindingPhone_, bindWechatOrQQ_,
                  btnBindingWechatOrQQ_, btnBindiOS_, bindingPhoneText_, bindingWeachtOrQQText_, bindiOSText_,
                  cdk_, btnCDKEY_, btnEstimate_, btnContactUs_, btnAbout_, btnSignOut_, inputCDKEYTip_,
                  estimateTip_, contactUsTip_, bindingPhoneTip_, overBindingTip_, bindingThirdTip_)
};
