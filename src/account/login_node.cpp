/*
 * Runs a screen with two panels, one for signing in and one for linking, and hands the player's
 * choices to `LoginManager`. `OpenTarget` picks the panel from `loginOrBind`, so that has to be
 * set first; `Close` resets it. A phone code goes straight to `LoginManager::CodeLogin`, while
 * WeChat, QQ and Apple first wait for a one-time event and then share `Login`.
 * `SwitchToOldAccount` leaves an action behind with which `Close` can take the old account up
 * again.
 */
#include "account/login_node.h"

#include "account/agreement_node.h"
#include "account/global_data.h"
#include "account/user_info_model.h"
#include "engine/storage/settings_store.h"
#include "framework/node_manager.h"
#include "framework/page_manager.h"
#include "framework/tips.h"
#include "protocol/envelope.pb.h"
#include "text/account.h"
#include "text/agreement.h"
#include "text/login.h"
#include "util/constant_utils.h"

REGISTER_COMPONENT(LoginNode);

namespace {

using engine::SettingsStore;
using LoginOrBind = LoginManager::LoginOrBind;

/// Null for an error that has no text.
const char* AppleErrorText(int error) {
  // Only the unspecified error looks at the connection: offline it gets the offline text, online
  // the unknown one.
  switch (error) {
    case AppleSignInResult::kUnspecified:
      return GlobalData::Instance().IsOffline() ? text::kAppleOffline : text::kAppleUnknownError;
    case AppleSignInResult::kCancelled:
      return text::kAppleCancelled;
    case AppleSignInResult::kInvalidResponse:
      return text::kAppleInvalidResponse;
    case AppleSignInResult::kNotHandled:
      return text::kAppleNotHandled;
    case AppleSignInResult::kFailed:
      return text::kAppleFailed;
    default:
      return nullptr;
  }
}

}  // namespace

void LoginNode::Init() {
  Node::Init();
  toggleAgree_->SetIsOn(SettingsStore::GetInt(ConstantUtils::IsAgreementLogin) == 1);
  OnClick(btn_sendCode_->object(), Bind(this, &LoginNode::Btn_SendCode));
  OnClick(btn_codeLogin_, Bind(this, &LoginNode::CodeLogin));
  OnClick(btn_wechatLogin_, Bind(this, &LoginNode::WechatLogin));
  OnClick(btn_QQLogin_, Bind(this, &LoginNode::QQLogin));
  OnClick(btn_iOSLogin_, Bind(this, &LoginNode::AppleLogin));
  OnClick(closeBtn_, Bind(this, &LoginNode::Close, true));
  OnClick(btn_TOS_, [] { AgreementNode::ShowAgreement(text::kTermsTitle, text::kTermsContent); });
  OnClick(btn_PRIVACYPOLICY_,
          [] { AgreementNode::ShowAgreement(text::kPrivacyTitle, text::kPrivacyContent); });
  btn_sendCode_->InitSendCode();
}

void LoginNode::Open() {
  Node::Open();
  thirdBtnContent_->SetActive(AccountBinder::IsAnyAvailable());
  btn_wechatLogin_->SetActive(AccountBinder::IsAvailable(protocol::BIND_WECHAT));
  btn_QQLogin_->SetActive(AccountBinder::IsAvailable(protocol::BIND_QQ));
  btn_iOSLogin_->SetActive(AccountBinder::IsAvailable(protocol::BIND_APPLE_ID));
  OpenTarget();
  SetCloseBtnStatus();
  if (LoginManager::Instance().IsGuestRetryWaiting()) tips::Notice(text::kSignInHereOrWait);
}

// Needed after each change of `loginOrBind` while the screen is up. The inherited close button and
// animation must move together with the panel, or closing would work with those of the hidden one.
void LoginNode::OpenTarget() {
  const bool isLogin = LoginManager::Instance().loginOrBind == LoginOrBind::Login;
  loginPanl_->SetActive(isLogin);
  isLogin ? bindingThirdNode_->Close() : bindingThirdNode_->Open();
  btnClose = isLogin ? loginCloseBtn_ : bindingThirdNode_->closeBtn;
  animationMian = isLogin ? loginAnim_ : bindingThirdNode_->anim;
}

// The two depend on different state: the close button is hidden only in `OFFLINE`, whereas the
// device keyboard is ignored whenever the login panel is chosen, in any mode.
void LoginNode::SetCloseBtnStatus() {
  const LoginManager& login = LoginManager::Instance();
  closeBtn_->SetActive(login.GetCurLoginMode() != LoginManager::LoginMode::OFFLINE);
  isRespondDeviceKeyboard = login.loginOrBind != LoginOrBind::Login;
}

void LoginNode::Close(bool isActiveClose) {
  Node::Close(isActiveClose);
  LoginManager::Instance().loginOrBind = LoginOrBind::BindThird;
  if (const Ref<Node> menu = NodeManager::GetNode("MenuNode")) menu->isRespondDeviceKeyboard = true;
  // The field is emptied before the action runs, so closing again does not take the account up
  // twice.
  std::exchange(returnToAccount_, nullptr)();
}

void LoginNode::Linked() {
  // Closing comes first, so the screen is already down when `onLinked` leads the player elsewhere.
  Close();
  std::exchange(onLinked, nullptr)();
}

void LoginNode::SwitchToOldAccount(const std::string& phone) {
  UserInfoModel& user = UserInfoModel::Instance();
  GlobalData& data = GlobalData::Instance();
  // Login data and guest flag are captured by value here, before the lines below wipe them. The
  // token is compared at closing time: if A was let go of and A is still current, A's data is
  // saved back; if the player has become B, nothing is touched.
  returnToAccount_ = Unowned([login = data.GetLoginData(), wasGuest = user.IsGuest()] {
    if (!login || login->token != UserInfoModel::Instance().CurrentToken()) return;
    GlobalData::Instance().SaveCurLoginData(*login);
    UserInfoModel::Instance().SetIsGuest(wasGuest);
  });
  user.SetIsGuest(true);  // Nobody else may sign in.
  data.ClearLoginData();
  data.ResetClockData();
  LoginManager::Instance().loginOrBind = LoginOrBind::Login;
  // The pending destination belonged to linking the account just let go of, so it is dropped.
  onLinked = nullptr;
  if (!phone.empty()) phoneNumberInput_->SetText(phone);
  OpenTarget();
}

void LoginNode::CommonSuccessResult(const protocol::Msg_S2C& msg) {
  Node::CommonSuccessResult(msg);
  bindingThirdNode_->CommonSuccessResult(msg);
}

void LoginNode::CommonFailedResult(const protocol::CommonResult_S2C& msg) {
  Node::CommonFailedResult(msg);
  bindingThirdNode_->CommonFailedResult(msg);
}

bool LoginNode::CheckAgreementStatu() {
  const bool agreed = toggleAgree_->isOn();
  if (!agreed) {
    tips::Notice(text::kLoginAgreeFirst);
    agreementCa_->PlayAll();
  }
  // An unticked box is stored too, as 0, so a withdrawn agreement is not ticked again by the next
  // `Init`.
  SettingsStore::SetInt(ConstantUtils::IsAgreementLogin, agreed ? 1 : 0);
  return agreed;
}

void LoginNode::Btn_SendCode() {
  if (btn_sendCode_->isSendding()) return;
  if (!CodeCountdown::CheckPhone(phoneNumberInput_->text()))
    return PageManager::Instance()->ShakeCurrentPage();
  btn_sendCode_->SendCode(phoneNumberInput_->text());
  engine::LogInfo("发送验证码");
}

void LoginNode::CodeLogin() {
  if (!CheckAgreementStatu()) return;
  // The countdown goes along because a value still at `kCodeSeconds` shows that no code has been
  // asked for.
  LoginManager::Instance().CodeLogin(phoneNumberInput_->text(), codeInput_->text(), btn_sendCode_->second());
}

void LoginNode::WechatLogin() {
  if (!CheckAgreementStatu()) return;
  // Listening starts before the request, so a result that arrives during the call is not lost. QQ
  // and Apple keep the same order.
  LoginManager::Instance().wechatLoginEvt.AddOnce(this, &LoginNode::OnSignInResult);
  LoginManager::Instance().WechatLogin();
}

void LoginNode::QQLogin() {
  if (!CheckAgreementStatu()) return;
  LoginManager::Instance().qqLoginEvt.AddOnce(this, &LoginNode::OnSignInResult);
  LoginManager::Instance().QQLogin();
}

void LoginNode::AppleLogin() {
  if (!CheckAgreementStatu()) return;
  LoginManager::Instance().appleLoginEvt.AddOnce(this, &LoginNode::OnAppleResult);
  LoginManager::Instance().AppleLogin();
}

// Only emptiness is tested here; `LoginManager` has recorded the result itself, and signs in with
// that.
void LoginNode::OnSignInResult(const std::string& result) {
  result.empty() ? tips::Notice(text::kNotAuthorised) : Login();
}

void LoginNode::OnAppleResult(const AppleSignInResult& result) {
  if (result.error == AppleSignInResult::kNone) return Login();
  // An error without a text ends the attempt silently.
  if (const char* problem = AppleErrorText(result.error)) tips::Alert({problem});
}

void LoginNode::Login() {
  if (GlobalData::Instance().IsOffline()) return tips::Ask({text::kNoNetwork});
  LoginManager::Instance().Login();
}
