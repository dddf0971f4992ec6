// Every way of signing in and out, and what follows a login until the hub is open.
#pragma once

#include <optional>
#include <string>

#include "framework/singleton.h"
#include "net/request.h"
#include "platform/apple_sign_in_result.h"
#include "util/misc_utils.h"

class LoginManager final : public Singleton<LoginManager> {
 public:
  enum class LoginMode {
    NORMAL,   ///< Signed in.
    AUTO,     ///< The login at start-up is under way.
    OFFLINE,  ///< Signed out.
  };
  /// Which panel the login screen shows.
  enum class LoginOrBind { None, Login, BindThird };

  /// Where the countdown of a code screen stands until a code is asked for.
  static constexpr int kCodeSeconds = 60;

  void SetLoginMode(LoginMode mode) { curLoginMode_ = mode; }
  LoginMode GetCurLoginMode() const { return curLoginMode_; }
  bool IsAutoLogin() const { return curLoginMode_ == LoginMode::AUTO; }
  protocol::LoginType GetLoginType() const { return loginType; }

  /// Only in the mode `AUTO`.
  void AutoLogin();
  /// With the saved token, or else as a guest.
  void CheckLastLoginHistory();
  void GuestLogin();
  void CodeLogin(const std::string& phone, const std::string& phoneCode, int countdown);
  /// Signs in by `loginType`, unless a player other than a guest is signed in. Success reloads the tables.
  void Login();
  void SignOut();
  /// The server no longer knows the token: forgets it, and signs in as a guest. When the last token expired
  /// less than a minute before, the guest waits for the rest of that minute, unless the player signs in.
  void OnTokenExpired();
  /// A guest's login waits for the quiet time after an expiry to end.
  bool IsGuestRetryWaiting() const;

  /// These start a sign-in with another service. Its result is only recorded, and passed to the event.
  void WechatLogin();
  void QQLogin();
  void AppleLogin();
  void WechatLoginResult(const std::string& json);
  void QQLoginResult(const std::string& json);
  void AppleLoginResult(const AppleSignInResult& result);

  void RequestLoginS2C(const protocol::Msg_S2C& msg);
  /// Asks for the order of the advert networks, and then opens the hub whatever the answer.
  void GetADSVersiting();
  void RequestGetADSListS2C(const protocol::Msg_S2C& msg);
  void GetLocation();
  void ReportUserInfo(const std::optional<Location>& location);

  Event<const std::string&> wechatLoginEvt, qqLoginEvt;
  Event<const AppleSignInResult&> appleLoginEvt;
  Event<> codeLoginEvt, phoneLoginEvt;
  /// The login at start-up has come to nothing.
  Event<> autoLoginFailed;
  /// A login is complete, and the hub has been opened.
  Event<> hubOpened;

  protocol::LoginType loginType;  ///< A guest's at first.
  std::string token, phoneNum, code;
  std::string openId, nickName, unionId;
  protocol::Sex sex;  ///< None given at first.
  LoginOrBind loginOrBind = LoginOrBind::BindThird;
  bool isSendCodeSuccess = false;
  bool isExitLogin = false;

 private:
  friend Singleton;
  LoginManager();

  protocol::RequestLogin_C2S Credentials() const;
  void OnLoginRequestFailed(int errorCode);
  void OnLoginFailed();
  void RetryAsGuest();
  void OnNoPlayOrder();
  void EnterHub(const protocol::RequestPlayOrder_S2C& order);

  LoginMode curLoginMode_ = LoginMode::NORMAL;
  InFlight signingIn_;
  std::optional<double> lastTokenExpiry_;  ///< Of the last that was followed by a guest's login.
  RoutineHandle guestRetry_;
};
