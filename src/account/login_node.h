// The screen on which a player signs in, or links an account: `LoginManager::loginOrBind` says which.
#pragma once

#include <string>

#include "account/binding_third_panl.h"
#include "framework/node.h"
#include "framework/secondary_window.h"
#include "ui/widgets/common_animation_new.h"

class LoginNode : public Node {
 public:
  void Init() override;
  void Open() override;
  void Close(bool isActiveClose = true) override;
  void CommonSuccessResult(const protocol::Msg_S2C& msg) override;
  void CommonFailedResult(const protocol::CommonResult_S2C& msg) override;

  void OpenTarget();
  /// Lets go of the current account, and shows the login panel with that number, if one is given.
  void SwitchToOldAccount(const std::string& phone = "");
  /// An account has been linked here: the screen closes, and the player goes on where `onLinked` leads.
  void Linked();

  /// Where the player was going when this screen stood in the way.
  Action onLinked;

 private:
  void SetCloseBtnStatus();
  /// Remembers the checkbox, and points at it when it is off.
  bool CheckAgreementStatu();

  void Btn_SendCode();
  void CodeLogin();
  void WechatLogin();
  void QQLogin();
  void AppleLogin();
  void OnSignInResult(const std::string& result);
  void OnAppleResult(const AppleSignInResult& result);
  void Login();

  Ref<CodeCountdown> btn_sendCode_;
  Ref<SceneObject> btn_codeLogin_, btn_wechatLogin_, btn_QQLogin_, btn_iOSLogin_, btn_TOS_,
      btn_PRIVACYPOLICY_;
  Ref<InputField> phoneNumberInput_, codeInput_;
  Ref<CommonAnimationNew> agreementCa_;
  Ref<Toggle> toggleAgree_;
  Ref<SceneObject> closeBtn_;
  OptionalRef<SecondaryWindow> secondaryWindow_;
  Ref<SceneObject> loginPanl_;
  Ref<BindingThirdPanl> bindingThirdNode_;
  Ref<SceneObject> loginCloseBtn_;
  Ref<UISwitchAnimation> loginAnim_;
  Ref<SceneObject> thirdBtnContent_;
  /// Takes up the account that was let go of again, unless the player has signed in to another.
  Action returnToAccount_;

  TEMPLATE_FIELDS(LoginNode, Node, btn_sendCode_, btn_codeLogin_, btn_wechatLogin_, btn_QQLogin_,
                  btn_iOSLogin_, btn_TOS_, btn_PRIVACYPOLICY_, phoneNumberInput_, codeInput_, agreementCa_,
                  toggleAgree_, closeBtn_, secondaryWindow_, loginPanl_, bindingThirdNode_, loginCloseBtn_,
                  loginAnim_, thirdBtnContent_)
};
