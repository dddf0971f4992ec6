/*
 * Plays through the screens for signing in and for linking accounts, against the tests' own
 * server, with a player already signed in when a test body starts. LoginNode serves both purposes:
 * opened by a signed-in player it shows the bind form, and after a sign-out it shows loginPanl. A
 * phone code is read back with LastPhoneCode, so it has to be requested on a form before it can be
 * typed. UserId tells whether a later sign-in reached the same player or another one.
 */
#include "account/global_data.h"
#include "account/login_node.h"
#include "account/user_info_model.h"
#include "engine/device/device.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "net/request.h"
#include "platform/desktop/desktop_host.h"
#include "platform/third_party_sdk_manager.h"
#include "support/game.h"
#include "text/common.h"
#include "text/login.h"
#include "util/log_utils.h"

namespace {

using protocol::REQUEST_LOGIN_C2S, protocol::REQUEST_PHONE_CODE_C2S;
using testing::HasSubstr, testing::Not, testing::SizeIs;

// One number serves the whole file: linking it to one player and entering it again as another is
// what makes it count as taken.
constexpr const char* kPhone = "13800138000";

// The constructor signs in before the test body runs, so a test that needs the login panel calls
// signOut first.
struct LoginScreens : GameTest {
  LoginScreens() { signIn(); }

  static UserInfoModel& user() { return UserInfoModel::Instance(); }

  // Steps the game first, so that an answer can arrive and its tip can open, and closes the tip
  // afterwards so that the next check cannot match an old one. A text with parameters is passed
  // already translated, as kBindReward with 100 is, and then goes through Translate a second time.
  void expectTip(const std::string& text) {
    step(5);
    EXPECT_EQ(tipText(), Translate(text));
    closeTips();
  }
  // Signs out through LoginManager rather than a button, and returns once the login panel is up,
  // so that callers can type into it at once.
  void signOut() {
    closeTips();
    LoginManager::Instance().SignOut();
    waitFor("LoginNode/loginPanl");
  }
  /// On a bind or check form, with a code that the server sends now.
  void submitCode(const std::string& form, const std::string& button) {
    // The form's name is part of each path because LoginNode and BindWQCheckNode both have fields
    // and buttons with these names.
    type(form + "/inputPhoneNum", kPhone);
    tap(form + "/btnSendCode");
    expectTip(text::kCodeSentToPhone);
    // The code is read only after the tip has confirmed the sending; read sooner, it could be that
    // of an earlier request.
    type(form + "/inputCode", server().LastPhoneCode());
    tap(form + "/" + button);
  }
  // Returns when LoginNode has gone, but leaves a tip that the link brings up to the caller, who
  // closes it with closeTips or through signOut.
  void bindPhone() {
    NodeManager::OpenNode<LoginNode>();
    submitCode("LoginNode", "btnBinding");
    waitUntilGone("LoginNode");
  }
  void signInWith(const std::string& button) {
    // The agreement stays ticked after a sign-out, so a tap without this check would untick it and
    // the sign-in would be refused.
    if (!get<Toggle>("toggleAgree")->isOn()) tap("toggleAgree");
    tap(button);
    tap("SimulatedDialog/btnSucceed");
    waitForHub();
  }
};

TEST_F(LoginScreens, AGuestLinksAPhoneAndSignsInWithItLater) {
  const std::string guest = user().UserId();
  NodeManager::OpenNode<LoginNode>();
  screenshot("bind_panel");
  // The form is tried incomplete before it is filled: without a phone it asks for one, and with a
  // phone but no code it asks for the code.
  tap("btnSendCode");
  expectTip(text::kEnterValidPhone);
  type("inputPhoneNum", kPhone);
  tap("btnBinding");
  expectTip(text::kEnterPhoneCode);
  submitCode("LoginNode", "btnBinding");
  waitUntilGone("LoginNode");
  expectTip(Translate(text::kBindReward, 100));
  EXPECT_FALSE(user().IsGuest());
  // The reward has to be the same on both sides, not just named in the tip.
  EXPECT_EQ(clientHoldings(), server().GetHoldings());

  signOut();
  screenshot("login_panel");
  // After a plain sign-out there is no account to return to, so back must leave the panel open and
  // it has no close button. The taps that follow rely on the panel still being there.
  back();
  EXPECT_FALSE(isShown("LoginNode/btnClose"));
  tap("btn_TOS");
  tap("AgreementNode/btnSure");
  type("phoneNumberInput", kPhone);
  tap("btn_sendCode");
  expectTip(text::kCodeSentToPhone);
  type("codeInput", server().LastPhoneCode());
  // Refused for want of the agreement, but the phone and code stay in the form: the second press
  // succeeds without typing them again.
  tap("btn_codeLogin");
  expectTip(text::kLoginAgreeFirst);
  tap("toggleAgree");
  screenshot("login_filled");
  tap("btn_codeLogin");
  waitForHub();
  EXPECT_EQ(user().UserId(), guest);

  EXPECT_FALSE(isShown("LoginNode"));
  signOut();
  EXPECT_TRUE(get<Toggle>("toggleAgree")->isOn());
}

// Each step of a link waits for the server: whether the number is taken, the code, the link itself. The
// player sees each awaited.
TEST_F(LoginScreens, EachStepOfALinkShowsTheSpinnerWhileItsAnswerIsAwaited) {
  /// `go` sets off a request that is held; once it is let go, `next` may hold the one that follows it.
  const auto awaited = [this](protocol::ProtoId held, const std::function<void()>& go,
                              const std::function<void()>& next) {
    SCOPED_TRACE(protocol::NameOf(held));
    stallNext(held);
    go();
    // Half the timeout is long enough for the spinner to show, yet too short for the held request
    // to fail by itself.
    runFor(Request::kTimeoutSeconds / 2);
    EXPECT_TRUE(isShown("LoadingPnl/main")) << "still waiting";
    releaseStalled();
    // Called straight after the release, with no step in between, so that a nested call can set
    // its stall before the follow-up request leaves.
    next();
  };
  NodeManager::OpenNode<LoginNode>();
  awaited(
      protocol::REQUEST_BIND_THIRD_ACCOUNT_C2S,
      [this] {
        tap("LoginNode/btnBindingWechat");
        tap("SimulatedDialog/btnSucceed");
      },
      [] {});
  waitUntilGone("LoginNode");
  EXPECT_FALSE(isShown("LoadingPnl"));
  EXPECT_FALSE(user().IsGuest());
  closeTips();

  NodeManager::OpenNode<LoginNode>();
  type("LoginNode/inputPhoneNum", kPhone);
  // One tap leads to two requests: the answer about the number sets off the one for the code. The
  // inner call therefore has nothing to do in its `go`.
  awaited(
      protocol::REQUEST_PHONE_REGISTERED_STATUS_C2S, [this] { tap("LoginNode/btnSendCode"); },
      [&] { awaited(REQUEST_PHONE_CODE_C2S, [] {}, [] {}); });
  expectTip(text::kCodeSentToPhone);
  type("LoginNode/inputCode", server().LastPhoneCode());
  awaited(protocol::REQUEST_BIND_THIRD_ACCOUNT_C2S, [this] { tap("LoginNode/btnBinding"); }, [] {});
  waitUntilGone("LoginNode");
  EXPECT_FALSE(isShown("LoadingPnl"));
  closeTips();

  // With a phone linked, the phone is proved before another link.
  NodeManager::OpenNode<LoginNode>();
  tap("btnBindingQQ");
  type("BindWQCheckNode/inputPhoneNum", kPhone);
  tap("BindWQCheckNode/btnSendCode");
  expectTip(text::kCodeSentToPhone);
  type("BindWQCheckNode/inputCode", server().LastPhoneCode());
  awaited(protocol::REQUEST_CHECK_PHONE_CODE_C2S, [this] { tap("BindWQCheckNode/btnCheck"); }, [] {});
  waitFor("SimulatedDialog");
  EXPECT_FALSE(isShown("LoadingPnl"));
}

TEST_F(LoginScreens, TheCountdownRunsOnlyAfterACodeWasSent) {
  signOut();
  type("phoneNumberInput", kPhone);
  // The first request fails with a 500. The label is still kSendCode when it is checked below, so
  // a failed sending started no countdown either.
  traffic().FailNext(500, REQUEST_PHONE_CODE_C2S);
  tap("btn_sendCode");
  step(5);
  closeTips();

  stallNext(REQUEST_PHONE_CODE_C2S);
  // The position is taken once, before the first tap, so that both taps land on the same spot
  // whatever covers the button by then.
  const Vec2 send = reach("btn_sendCode");
  tapAt(send);
  tapAt(send);  // On the spinner's veil, which holds taps back while the code is awaited.
  EXPECT_EQ(textOf("btn_sendCode"), Translate(text::kSendCode));
  releaseStalled();
  runFor(0.5);
  // One is the failed request and one the held request; the tap on the veil added none.
  EXPECT_THAT(received(REQUEST_PHONE_CODE_C2S), SizeIs(2));
  // Half a second in, the label reads 59. At 57.5 seconds it is still counting, and at 60.5 it
  // offers to send again.
  EXPECT_EQ(textOf("btn_sendCode"), Translate(text::kCodeCountdown, 59));
  runFor(57);
  EXPECT_NE(textOf("btn_sendCode"), Translate(text::kSendCode));
  runFor(3);
  EXPECT_EQ(textOf("btn_sendCode"), Translate(text::kSendCode));
}

TEST_F(LoginScreens, EveryLinkedAccountSignsTheSamePlayerIn) {
  engine::Device::SetPlatform(engine::Platform::IPhone);
  const std::string player = user().UserId();
  NodeManager::OpenNode<LoginNode>();
  tap("btnBindingWechat");
  screenshot("sign_in_dialog");
  tap("SimulatedDialog/btnSucceed");
  waitUntilGone("LoginNode");
  closeTips();
  bindPhone();
  closeTips();

  // From now on the phone must be proved first.
  for (const auto& [button, tip] :
       {std::pair{"btnBindingQQ", text::kQqBound}, {"btnBindiOS", text::kAppleBound}}) {
    NodeManager::OpenNode<LoginNode>();
    // WeChat is linked by now, so its button is gone, while the accounts still to be linked keep
    // theirs.
    EXPECT_FALSE(isShown("btnBindingWechat"));
    tap(button);
    screenshot("check_phone");
    // The check form takes the phone's code first; only then does the dialog of the account to be
    // linked appear.
    submitCode("BindWQCheckNode", "btnCheck");
    tap("SimulatedDialog/btnSucceed");
    expectTip(tip);
    waitUntilGone("LoginNode");
  }

  for (const char* button : {"btn_wechatLogin", "btn_QQLogin", "btn_iOSLogin"}) {
    signOut();
    signInWith(button);
    EXPECT_EQ(user().UserId(), player) << button;
  }
}

TEST_F(LoginScreens, ASignInThatComesToNothingLeavesTheScreenUsableAndItsIdsUnlogged) {
  engine::Device::SetPlatform(engine::Platform::IPhone);
  std::string log;
  LogUtils::SetDebugLog(true);
  signOut();
  // The listener writes to `log` by reference, so `log` is declared before it and outlives it.
  const engine::LogListener listener([&](const engine::LogEntry& entry) { log += entry.message; });
  const auto answer = [](const char* text) {
    engine::HostBridge::Answer(ThirdPartySdkManager::kName, "WechatLoginCallback", text);
  };
  tap("toggleAgree");
  tap("btn_wechatLogin");
  // Leaving the dialog counts as not authorised. The answer sent afterwards belongs to an
  // abandoned sign-in and must not start a login.
  back();
  expectTip(text::kNotAuthorised);
  answer(R"({"openid":"too-late"})");
  tap("btn_iOSLogin");
  tap("SimulatedDialog/btnFail");
  expectTip(text::kAppleFailed);
  DesktopHost::Install().Withdraw(host_class::QQLogin());
  tap("btn_QQLogin");
  expectTip(text::kNotAuthorised);
  // The scripted answer is JSON that breaks off inside a string. It stands in for the next call
  // only, so the sign-in at the end gets the usual dialog again.
  DesktopHost::Install().ScriptNext(host_class::WechatLogin(), "LoginWeChat", [&](auto&) {
    answer(R"({"openid":"cut-short)");
    return engine::HostValue();
  });
  tap("btn_wechatLogin");
  expectTip(text::kNotAuthorised);
  // The only login so far is the one from the constructor: none of the four failed attempts
  // reached the server. The next one is therefore at index 1.
  EXPECT_THAT(received(REQUEST_LOGIN_C2S), SizeIs(1));

  signInWith("btn_wechatLogin");
  const protocol::RequestLogin_C2S login = received(REQUEST_LOGIN_C2S).at(1).requestlogin();
  // Shows that the debug log was really being recorded; without this, the absence of the ids would
  // prove nothing.
  EXPECT_THAT(log, HasSubstr("微信登录回调入口"));
  for (const std::string& id :
       {login.openid(), login.unionid(), std::string("too-late"), std::string("cut-short")})
    EXPECT_THAT(log, Not(HasSubstr(id)));
}

TEST_F(LoginScreens, ASignInWhoseAnswerMadeNoSenseSaysSoAndCanBeTriedAgain) {
  signOut();
  traffic().GarbleNext(REQUEST_LOGIN_C2S);
  tap("toggleAgree");
  tap("btn_wechatLogin");
  tap("SimulatedDialog/btnSucceed");
  // Waits for whichever tip comes first instead of a fixed number of steps, and checks its text
  // afterwards.
  runUntil([this] { return !tipText().empty(); });
  EXPECT_EQ(tipText(), Translate(text::kNetworkTrouble));
  EXPECT_THAT(takeErrors(), SizeIs(1)) << "the garbled reply";
  screenshot("login_unanswered");
  closeTips();
  signInWith("btn_wechatLogin");
}

TEST_F(LoginScreens, APhoneThatIsTakenOffersItsAccountAndTheWayBack) {
  const std::string owner = user().UserId();
  bindPhone();
  signOut();
  signInWith("btn_QQLogin");
  const std::string other = user().UserId();
  // Brings the current player to the question of what to do about a taken number. The mode is set
  // before the node opens, and the form that comes up is the bind form, with inputPhoneNum, not
  // the login panel with phoneNumberInput.
  const auto offer = [this] {
    closeTips();
    LoginManager::Instance().loginOrBind = LoginManager::LoginOrBind::BindThird;
    NodeManager::OpenNode<LoginNode>();
    type("inputPhoneNum", kPhone);
    tap("btnSendCode");
    waitFor("ChooseTip");
  };

  offer();
  screenshot("use_old_account");
  tap("ChooseTip/btnCancel");
  EXPECT_EQ(get<InputField>("inputPhoneNum")->text(), "");

  offer();
  tap("ChooseTip/btnSure");
  // Accepting the offer puts the current login data aside. Closing the panel must bring it back,
  // and with it the player who was signed in, not the owner of the phone.
  EXPECT_FALSE(GlobalData::Instance().GetLoginData());
  traffic().FailNext(500, REQUEST_LOGIN_C2S);  // The way back must not depend on the server.
  tap("loginPanl/btnClose");
  waitUntilGone("LoginNode");
  EXPECT_EQ(user().UserId(), other);
  EXPECT_FALSE(user().IsGuest());
  EXPECT_TRUE(GlobalData::Instance().GetLoginData());

  offer();
  tap("ChooseTip/btnSure");
  type("phoneNumberInput", kPhone);
  tap("btn_sendCode");
  expectTip(text::kCodeSentToPhone);
  type("codeInput", server().LastPhoneCode());
  tap("btn_codeLogin");
  step(5);
  closeTips();
  // The form has to outlast the first press: this one uses the same phone and code, with nothing
  // typed again.
  tap("btn_codeLogin");
  waitForHub();
  EXPECT_EQ(user().UserId(), owner);
}

TEST_F(LoginScreens, AGuestOnAnotherDeviceSignsInToItsPhoneFromTheSettings) {
  const std::string owner = user().UserId();
  bindPhone();
  // Emptying the data folder while the engine is stopped makes the next start look like another
  // device, while the server still knows the first player and the linked phone.
  stopEngine();
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder()))
    std::filesystem::remove_all(entry);
  restartEngine();
  signIn();
  // The rest means nothing unless this is a new guest, so the test stops here otherwise.
  ASSERT_TRUE(user().IsGuest() && user().UserId() != owner);

  NodeManager::OpenNode("SettingNode");
  tap("btnBindingPhone");
  type("bindingPhoneTip/inputPhoneNum", kPhone);
  tap("bindingPhoneTip/btnSendCode");
  waitFor("ChooseTip");
  EXPECT_EQ(tipText(), Translate(text::kUseOldAccount));
  screenshot("settings_phone_taken");
  tap("ChooseTip/btnSure");
  // The number is carried over from the settings form, so the code can be requested without typing
  // it again.
  EXPECT_EQ(get<InputField>("phoneNumberInput")->text(), kPhone);
  tap("btn_sendCode");
  step(5);
  closeTips();
  type("codeInput", server().LastPhoneCode());
  tap("toggleAgree");
  tap("btn_codeLogin");
  waitForHub();
  EXPECT_EQ(user().UserId(), owner);
}

TEST_F(LoginScreens, APlayerWhoLinksAnAccountOnTheWayToTheRankingGoesOnThere) {
  tap("btn_menu");
  tap("btn_rank");
  // The ranking asks a guest to link an account first. Once that is done RankNode opens by itself,
  // with no second tap on btn_rank.
  submitCode("LoginNode", "btnBinding");
  waitUntilGone("LoginNode");
  closeTips();
  waitFor("RankNode");
  EXPECT_FALSE(user().IsGuest());
}

}  // namespace
