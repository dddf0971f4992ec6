/*
 * Signs the player in and out. Each way of signing in leaves its type and credentials in the
 * members, from which Login builds one request. A reply with a token renews the game data and then
 * asks for the order of the advertising networks; the hub opens on that second answer, or on its
 * failure. Results from the third-party SDKs only fill the members and raise an event. An expired
 * token leads back to a guest's login, at once or after a quiet time.
 */
#include "account/login_manager.h"

#include <nlohmann/json.hpp>

#include "account/device_report.h"
#include "account/global_data.h"
#include "account/user_info_model.h"
#include "engine/device/device.h"
#include "framework/multilingual_manager.h"
#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "framework/tips.h"
#include "net/net_work_config_utils.h"
#include "platform/ads/advertisement_callback.h"
#include "platform/masked.h"
#include "platform/third_party_sdk_manager.h"
#include "protocol/envelope.pb.h"
#include "protocol/wire_rules.h"
#include "text/account.h"
#include "text/common.h"
#include "util/constants.h"
#include "util/format.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"
#include "util/ui_utils.h"

using engine::LogInfo;
using protocol::LoginType_Name;

namespace {

/// A token that expires this soon after the last one did is not replaced unasked: that could go on for ever.
constexpr double kQuietSecondsAfterExpiry = 60;

// Indexed by the value of LoginMode, so the order must be that of the enum.
constexpr std::array kModeNames{"NORMAL", "AUTO", "OFFLINE"};

// Each service writes the sex in its own way, so the caller passes the two texts to look for.
// Anything else gives SEX_DEFAULT.
protocol::Sex SexOf(const Json& profile, std::string_view male, std::string_view female) {
  const std::string sex = JsonExtension::TryGetString(profile, "sex");
  return sex == male ? protocol::SEX_MALE : sex == female ? protocol::SEX_FEMALE : protocol::SEX_DEFAULT;
}

void LogLogin(const protocol::RequestLogin_S2C& reply, LoginManager::LoginMode mode,
              protocol::LoginType loginType) {
  LogInfo(fmt::format("服务器返回登录信息：\n新用户奖励：{}\n当前登录模式：{}\n登录成功 登录方式：{}",
                      reply.goid(), kModeNames[static_cast<size_t>(mode)], protocol::NameOf(loginType)));
  LogInfo("登录成功,记录登录信息" + protocol::NameOf(reply.logintype()));
  LogInfo(fmt::format("=========登录信息  otherInfo:{}", reply.otherinfo().autotagnumber()));
  LogInfo("=========登录信息  simpleInfo:" + reply.simpleinfo().showid());
  LogInfo("客户端处理登录回包信息========Start======");
}

/// Makes the records anew, and keeps what a login's reply says of the player and of the login.
void KeepLogin(const protocol::RequestLogin_S2C& reply, protocol::LoginType loginType) {
  // Only now: had the login failed, the player would go on with the progress in the old records.
  GlobalData& data = GlobalData::Instance();
  // Comes before the refresh calls, so that what the reply says is applied on top of the new
  // records and not to ones about to be replaced.
  data.ReInit();
  UserInfoModel& user = UserInfoModel::Instance();
  user.RefreshUserOtherInfoData(reply.otherinfo());
  user.RefreshUserSimpleData(reply.simpleinfo());
  user.SetCurrentToken(reply.token());

  data.IsSignToday = reply.otherinfo().signstate();
  // The dot calls the player to sign in for the day, so it shows while that has not been done.
  RedManager::Instance().SetRed(RedType::Menu_Sign, !data.IsSignToday);
  LogUtils::Note(fmt::format("签到状态获取：{}", BoolText(data.IsSignToday)));
  // Saves the type that was asked for, which after an automatic login is LOGIN_BY_TOKEN.
  // CheckLastLoginHistory only logs it and uses the token whatever the type.
  data.SaveCurLoginData({reply.token(), loginType, FormatDateTime(LocalNow(), "%Y-%m-%d %H:%M:%S")});
}

}  // namespace

LoginManager::LoginManager() : loginType(protocol::LOGIN_BY_GUEST), sex(protocol::SEX_DEFAULT) {}

void LoginManager::AutoLogin() {
  if (IsAutoLogin()) CheckLastLoginHistory();
}

void LoginManager::CheckLastLoginHistory() {
  LogInfo("===================检测上次登录历史");
  const std::optional<LoginData> saved = GlobalData::Instance().GetLoginData();
  if (!saved) {
    LogInfo("===================获取上一次登录状态失败/上一次没有记录，开始游客登录");
    return GuestLogin();
  }
  LogInfo("===================检测到上一次登录历史,自动登录上一次记录,登录类型：" +
          protocol::NameOf(saved->loginType));
  // Whichever way the player signed in last time, the saved token now stands for it.
  loginType = protocol::LOGIN_BY_TOKEN;
  token = saved->token;
  Login();
}

void LoginManager::GuestLogin() {
  loginType = protocol::LOGIN_BY_GUEST;
  Login();
}

void LoginManager::CodeLogin(const std::string& phone, const std::string& phoneCode, int countdown) {
  if (!RuntimeTool::IsRightTelNum(phone)) return tips::Notice(text::kBadPhoneNumber);
  if (phoneCode.empty()) return tips::Notice(text::kCodeMissing);
  // The countdown shows whether a code is still good. At its full value it has not begun to run,
  // and at 1 or less it is over; 2 is the lowest value that passes.
  if (countdown == kCodeSeconds || countdown <= 1) return tips::Notice(text::kCodeWrongOrExpired);
  loginType = protocol::LOGIN_BY_PHONE_CODE;
  phoneNum = phone;
  code = phoneCode;
  Login();
  // Written when Login returns, not when the server answers, so it is no sign of success.
  LogInfo("验证码登录");
}

void LoginManager::Login() {
  // IsOffline has already shown its own notice when it returns true; the failure still has to be
  // passed on for an automatic login.
  if (GlobalData::Instance().IsOffline()) {
    tips::Ask({text::kNoNetworkNow});
    return OnLoginFailed();
  }
  // Someone signed in with an account is left alone, and neither a reply nor a failure follows. To
  // log in again, the guest flag must be set first, as OnTokenExpired does.
  if (!UserInfoModel::Instance().IsGuest()) return;

  LogUtils::Note("loginType:" + protocol::NameOf(loginType));
  Request(Credentials())
      .OneAtATime(signingIn_)
      .WithSpinner()
      .OnReply(Bind(this, &LoginManager::RequestLoginS2C))
      .OnFailure(Bind(this, &LoginManager::OnLoginRequestFailed))
      .Send();
}

// The cases fall through on purpose, from the most fields to the fewest: WeChat sends the union
// id, the profile and the open id, QQ the profile and the open id, Apple the open id alone. A case
// put in between would change what those above it send.
protocol::RequestLogin_C2S LoginManager::Credentials() const {
  protocol::RequestLogin_C2S body;
  body.set_logintype(loginType);
  switch (loginType) {
    case protocol::LOGIN_BY_GUEST:
      body.set_machinecode(engine::Device::UniqueId());
      body.set_inenglish(MultilingualManager::GetLanguageType() == LanguageType::English);
      // Only the masked form of the device's id goes into the log.
      LogInfo("登录使用设备号：" + Masked(body.machinecode()));
      break;
    case protocol::LOGIN_BY_TOKEN:
      body.set_token(token);
      break;
    case protocol::LOGIN_BY_PHONE_CODE:
      body.set_phonenum(phoneNum);
      body.set_code(code);
      break;
    case protocol::LOGIN_BY_WECHAT:
      body.set_unionid(unionId);
      [[fallthrough]];
    case protocol::LOGIN_BY_QQ:
      body.set_nickname(nickName);
      body.set_avatar(UserInfoModel::Instance().Avatar());
      body.set_sex(sex);
      [[fallthrough]];
    case protocol::LOGIN_BY_APPLE_ID:
      body.set_openid(openId);
      break;
    case protocol::LOGIN_BY_PHONE_PASSWORD:
      break;
  }
  return body;
}

void LoginManager::OnLoginRequestFailed(int errorCode) {
  // Refusals and a lost connection have their common tips, and the start page offers to try again.
  if (errorCode == Request::kNoAnswer && !IsAutoLogin()) tips::Notice(text::kNetworkTrouble);
  OnLoginFailed();
}

// Raises an event for automatic logins alone; one that the player began ends here without a
// further message.
void LoginManager::OnLoginFailed() {
  // A token that has expired is followed at once by a guest's login, which has yet to answer.
  if (IsAutoLogin() && !signingIn_) autoLoginFailed();
}

void LoginManager::OnTokenExpired() {
  token.clear();
  // Dropped from the store as well, or the next start would try the expired token again.
  GlobalData::Instance().ClearLoginData();
  UserInfoModel::Instance().SetCurrentToken("");
  // Needed before GuestLogin below: Login returns at once for a player who is not a guest.
  UserInfoModel::Instance().SetIsGuest(true);
  // Before the tables are loaded, the login at start-up is still to come.
  if (GlobalData::Instance().countryDatas.empty()) return;

  const double now = Clock::RealTime();
  // The first expiry, or one at least 60 seconds after the last that counted, is answered with a
  // guest's login at once. With expiries at 100 and 130 seconds, the second falls in the quiet
  // time and goes on below.
  if (!lastTokenExpiry_ || now - *lastTokenExpiry_ >= kQuietSecondsAfterExpiry) {
    lastTokenExpiry_ = now;
    tips::Notice(text::kTokenExpired);
    return GuestLogin();
  }
  // A later expiry neither moves the end of the quiet time nor asks for a second retry. At start-up, the
  // start page offers to try again.
  loginOrBind = LoginOrBind::Login;
  // One waiting retry is enough, and a second alert would tell the player nothing new.
  if (IsAutoLogin() || guestRetry_.running()) return;
  curLoginMode_ = LoginMode::OFFLINE;
  tips::Alert({text::kSignInOrWait});
  // Waits for what is left of the quiet time: after expiries at 100 and 130 seconds that is 100 +
  // 60 - 130 = 30. lastTokenExpiry_ has a value here, since without one the branch above is taken.
  guestRetry_ = UIUtils::DelayExecuteAction(*lastTokenExpiry_ + kQuietSecondsAfterExpiry - now,
                                            Bind(this, &LoginManager::RetryAsGuest));
}

bool LoginManager::IsGuestRetryWaiting() const { return guestRetry_.running(); }

void LoginManager::RetryAsGuest() {
  if (!UserInfoModel::Instance().CurrentToken().empty()) return;  // The player has signed in meanwhile.
  // The quiet time starts anew from this retry. If the guest's token expires soon as well, the
  // next attempt waits again instead of following at once.
  lastTokenExpiry_ = Clock::RealTime();
  tips::Notice(text::kTokenExpired);
  GuestLogin();
}

void LoginManager::RequestLoginS2C(const protocol::Msg_S2C& msg) {
  const protocol::RequestLogin_S2C& reply = msg.requestlogin();
  // Checked before any record is touched, so a reply without a token leaves the player's present
  // state whole.
  if (reply.token().empty()) {
    engine::LogError("The login's reply has no token");
    return OnLoginFailed();
  }
  // Logged before the mode is set to NORMAL below, so the log shows the mode in which the login
  // was made.
  LogLogin(reply, curLoginMode_, loginType);

  curLoginMode_ = LoginMode::NORMAL;
  KeepLogin(reply, loginType);

  GlobalData::Instance().RequestAchievementsStatus_C2S();
  NetWorkConfigUtils::GetSocketUrl();
  // This request is what leads on to the hub. The location is looked up beside it and does not
  // hold the hub up.
  GetADSVersiting();
  GetLocation();
  LogInfo("客户端处理登录回包信息=====End=====");
}

// Both outcomes end in EnterHub, so trouble with the advertising order does not keep a player out.
void LoginManager::GetADSVersiting() {
  protocol::RequestPlayOrder_C2S body;
  body.set_machinecode(engine::Device::UniqueId());
  Request(body)
      .OnReply(Bind(this, &LoginManager::RequestGetADSListS2C))
      .OnFailure(Bind(this, &LoginManager::OnNoPlayOrder))
      .Send();
}

void LoginManager::RequestGetADSListS2C(const protocol::Msg_S2C& msg) { EnterHub(msg.requestplayorder()); }

void LoginManager::OnNoPlayOrder() {
  if (signingIn_) return;  // That login will ask again.
  protocol::RequestPlayOrder_S2C order;
  // A fixed order for when the server gives none. isfirst is not set and so reads as false.
  for (const auto network : {protocol::CHUAN_SHAN_JIA, protocol::TENG_XUN, protocol::BAIDU}) {
    order.add_platformtype(network);
  }
  EnterHub(order);
}

void LoginManager::EnterHub(const protocol::RequestPlayOrder_S2C& order) {
  // Starts an empty list, so a second login does not add its networks to those of the first.
  auto& networks = Constants::SetplatformTypes().emplace();
  for (int i = 0; i < order.platformtype_size(); ++i) networks.push_back(order.platformtype(i));
  AdvertisementCallback::Instance().IsFirstOpen(order.isfirst());

  NodeManager::OpenNode("MainNode", {.isCloseLastNode = true});
  // Raised after the main page is open, so listeners can count on it being there.
  hubOpened();
  if (curLoginMode_ == LoginMode::NORMAL) tips::Notice(text::kSignedIn);
}

void LoginManager::GetLocation() { device_report::FindLocation(Bind(this, &LoginManager::ReportUserInfo)); }

// Passes the location on even when there is none, so the report is sent either way.
void LoginManager::ReportUserInfo(const std::optional<Location>& location) {
  device_report::SendUserInfo(location);
}

// Works on the device alone: no request tells the server.
void LoginManager::SignOut() {
  GlobalData& data = GlobalData::Instance();
  LogInfo(fmt::format("登录日志：退出登录->LoginState:{}", data.LoginState));
  loginOrBind = LoginOrBind::Login;
  isExitLogin = true;
  curLoginMode_ = LoginMode::OFFLINE;
  // Otherwise a retry still waiting would sign the player in as a guest after they had left.
  guestRetry_.Stop();
  token.clear();
  // Without this the next automatic login would take the player straight back in.
  data.ClearLoginData();
  data.ClearRegistTime();
  data.ResetClockData();
  UserInfoModel::Instance().ForgetPlayer();

  for (const char* node : {"VipNode", "SettingNode", "MenuNode"}) NodeManager::CloseNode(node);
  NodeManager::OpenNode("LoginNode");
  LogInfo("退出登录");
}

// Returns before the player has decided anything; WechatLoginResult takes the answer.
void LoginManager::WechatLogin() {
  const bool isInstalled = ThirdPartySdkManager::Instance().IsWechatInstalled();
  LogInfo(fmt::format("是否安装微信？{}", BoolText(isInstalled)));
  isInstalled ? ThirdPartySdkManager::Instance().WechatLogin(Bind(this, &LoginManager::WechatLoginResult))
              : tips::Alert({text::kWechatNotFound});
}

void LoginManager::QQLogin() {
  const bool isInstalled = ThirdPartySdkManager::Instance().IsQQInstalled();
  LogInfo(fmt::format("是否安装QQ？{}", BoolText(isInstalled)));
  isInstalled ? ThirdPartySdkManager::Instance().QQLogin(Bind(this, &LoginManager::QQLoginResult))
              : tips::Alert({text::kQqNotFound});
}

void LoginManager::AppleLogin() {
  ThirdPartySdkManager::Instance().LoginWithApple(Bind(this, &LoginManager::AppleLoginResult));
}

// Does not call Login. The members are filled before the event is raised, so a listener that goes
// on to log in finds them ready for Credentials.
void LoginManager::WechatLoginResult(const std::string& json) {
  const Json profile = JsonExtension::Parse(json);
  loginType = protocol::LOGIN_BY_WECHAT;
  nickName = JsonExtension::TryGetString(profile, "nickname");
  openId = JsonExtension::TryGetString(profile, "openid");
  unionId = JsonExtension::TryGetString(profile, "unionid");
  sex = SexOf(profile, "1", "2");
  wechatLoginEvt(json);
}

// The result has no union id to read. One left from an earlier WeChat result does no harm, as
// Credentials does not send it for QQ.
void LoginManager::QQLoginResult(const std::string& json) {
  const Json profile = JsonExtension::Parse(json);
  loginType = protocol::LOGIN_BY_QQ;
  nickName = JsonExtension::TryGetString(profile, "nickname");
  openId = JsonExtension::TryGetString(profile, "openid");
  // QQ gives the sex as a Chinese word, where WeChat gives a number.
  sex = SexOf(profile, "男", "女");
  qqLoginEvt(json);
}

// Only the user's id is taken. A name or sex left from another service stays in the members but is
// not sent with an Apple login.
void LoginManager::AppleLoginResult(const AppleSignInResult& result) {
  loginType = protocol::LOGIN_BY_APPLE_ID;
  openId = result.userInfo.userId;
  appleLoginEvt(result);
}
