/*
 * Plays the login through against a test server and judges it mostly by the login requests that
 * arrived there. The tests cover expired tokens, the wait before a new guest, failed logins, phone
 * checks and accounts of other services. Counts of received logins include the one made by signIn,
 * so a count that stays put means that nothing more was sent.
 */
#include "account/login_manager.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "engine/device/device.h"
#include "engine/storage/files.h"
#include "framework/multilingual_manager.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "support/game.h"
#include "text/account.h"
#include "util/constants.h"

namespace {

constexpr auto kLogin = protocol::REQUEST_LOGIN_C2S;

struct Login : GameTest {
  static LoginManager& manager() { return LoginManager::Instance(); }
  static UserInfoModel& user() { return UserInfoModel::Instance(); }
  // Needs at least one login to have arrived, since back() on an empty list is undefined.
  protocol::RequestLogin_C2S LastLogin() { return received(kLogin).back().requestlogin(); }
};

TEST_F(Login, NeitherTokenNorDeviceIdIsGivenAway) {
  // The listener may be called from several threads, so appending to the log is locked.
  std::mutex mutex;
  std::string log;
  const engine::LogListener listener([&](const engine::LogEntry& entry) {
    const std::scoped_lock lock(mutex);
    log += entry.message;
  });
  settings.isDebugLog = true;
  signIn();
  const std::string first = user().CurrentToken();
  signIn();
  runFor(11);
  const std::string second = user().CurrentToken();
  const std::string device = engine::Device::UniqueId();
  // Stopped first, so that neither the log nor the files change while they are searched.
  stopEngine();
  EXPECT_EQ(log.find(device), std::string::npos);

  // The device id is looked for in the paths as well as the log. The contents of the files join
  // the log only now, for the two token checks below.
  for (const auto& file : std::filesystem::recursive_directory_iterator(dataFolder())) {
    EXPECT_EQ(file.path().string().find(device), std::string::npos);
    log += engine::ReadFile(file).value_or("");
  }
  // Proves that the log did record a login; on an empty log the checks for the tokens would pass
  // without meaning anything.
  ASSERT_NE(log.find("REQUEST_LOGIN_S2C"), std::string::npos);
  EXPECT_EQ(log.find(first), std::string::npos);
  EXPECT_EQ(log.find(second), std::string::npos);
}

TEST_F(Login, ASavedTokenThatHasExpiredGivesWayToAGuest) {
  GlobalData::Instance().SaveCurLoginData({.token = "forgotten"});
  signIn();
  const auto logins = received(kLogin);
  // The first login carries the saved token and is refused; the second is the guest's, which must
  // not send the old token again.
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].requestlogin().logintype(), protocol::LOGIN_BY_GUEST);
  EXPECT_EQ(logins[1].token(), "");
  EXPECT_EQ(GlobalData::Instance().GetLoginData()->token, user().CurrentToken());
}

TEST_F(Login, ASecondExpirySoonAfterTheFirstWaitsOutTheMinuteAndThenSignsInAGuest) {
  const auto expire = [this] {
    traffic().FailNext(protocol::ERROR_LOGIN_TOKEN_EXPIRED, protocol::REQUEST_SERVER_TIME_C2S);
    Request(protocol::REQUEST_SERVER_TIME_C2S).Send();
  };
  signIn();
  // Three expiries at once lead to one new login only: signIn's and that one make the two counted
  // below.
  for (int i = 0; i < 3; ++i) expire();
  waitForHub();
  EXPECT_EQ(received(kLogin).size(), 2u);
  EXPECT_NE(user().CurrentToken(), "");

  runFor(20);
  expire();
  runUntil([this] { return tipText() == Translate(text::kSignInOrWait); }, 10);  // After the server's own.
  closeTips();
  // This second expiry falls within a minute of the first, so no login follows at once and the
  // player is left signed out.
  EXPECT_EQ(manager().GetCurLoginMode(), LoginManager::LoginMode::OFFLINE);
  NodeManager::OpenNode("LoginNode");
  runFor(1);
  EXPECT_EQ(tipText(), Translate(text::kSignInHereOrWait));
  screenshot("login_after_second_expiry");
  closeTips();

  runFor(20);
  expire();  // Neither a second alert nor a later end to the wait.
  runFor(1);
  EXPECT_NE(tipText(), Translate(text::kSignInOrWait));
  closeTips();
  runFor(1);
  EXPECT_EQ(tipText(), "");
  EXPECT_EQ(received(kLogin).size(), 2u);
  // The fixed spans add up to 20 + 1 + 20 + 1 + 1 + 18 = 61 seconds, so the minute since the first
  // expiry is over even though another expiry came in between.
  runFor(18);
  waitForHub();
  EXPECT_EQ(received(kLogin).size(), 3u);
  EXPECT_EQ(received(kLogin).back().requestlogin().logintype(), protocol::LOGIN_BY_GUEST);
  EXPECT_NE(user().CurrentToken(), "");
  EXPECT_EQ(manager().GetCurLoginMode(), LoginManager::LoginMode::NORMAL);
}

TEST_F(Login, SigningOutDuringTheWaitCallsOffTheGuest) {
  const auto expire = [this] {
    traffic().FailNext(protocol::ERROR_LOGIN_TOKEN_EXPIRED, protocol::REQUEST_SERVER_TIME_C2S);
    Request(protocol::REQUEST_SERVER_TIME_C2S).Send();
    runFor(1);
    closeTips();
  };
  signIn();
  // The first expiry is answered with a new guest at once; only the one after it starts the wait.
  expire();
  waitForHub();
  expire();
  ASSERT_TRUE(manager().IsGuestRetryWaiting());
  manager().SignOut();
  EXPECT_FALSE(manager().IsGuestRetryWaiting());
  // Runs past the minute: a guest that had not been called off would make a third login.
  runFor(61);
  EXPECT_EQ(received(kLogin).size(), 2u);
}

TEST_F(Login, AFailedLoginKeepsTheProgressAndOneThatSucceedsLeavesOnlyTheHub) {
  signIn();
  // The record's address stands for the progress: it stays the same while the data is kept and
  // changes when a login loads it afresh.
  const auto mexico = [] { return GlobalData::Instance().countryDatas.Find(CountryEnum::MOXIGE); };
  const CountryDataPtr before = mexico();
  const Ref<Node> hub = NodeManager::GetNode("MainNode");
  // Two screens over the hub give the successful login something to clear away.
  for (const char* screen : {"TestNode", "AboutNode"}) {
    NodeManager::OpenNode(screen);
    runFor(1);
  }

  traffic().FailNext(500, kLogin);
  manager().GuestLogin();
  runFor(1);
  EXPECT_EQ(mexico(), before);

  manager().GuestLogin();
  waitForHub();
  runFor(1);
  EXPECT_NE(mexico(), before);
  // With no last but one, a single screen is left, and the hub must be back at its origin.
  EXPECT_FALSE(NodeManager::GetLastButOneNode());
  EXPECT_EQ(hub->main->rect().localPosition(), Vec3(0));
}

TEST_F(Login, TheHubOpensEvenWithoutAPlayOrder) {
  traffic().FailNext(500, protocol::REQUEST_PLAY_ORDER_C2S);
  signIn();
  // Three platforms are set although the request for their order failed.
  EXPECT_EQ(Constants::SetplatformTypes()->size(), 3u);
}

TEST_F(Login, ANewGuestIsATravellerInTheLanguageOfItsGame) {
  const LanguageType ofTheRun = MultilingualManager::GetLanguageType();
  MultilingualManager::SetLanguageType(LanguageType::English);
  signIn();
  // Put back before the check, so that a failure there cannot leave the other tests in English.
  MultilingualManager::SetLanguageType(ofTheRun);
  EXPECT_THAT(user().NickName(), testing::MatchesRegex("Traveller[0-9]+"));
}

TEST_F(Login, APhoneLoginIsCheckedBeforeItIsSent) {
  // The last two cases differ from the accepted login below only in the countdown: 60 and 1 are
  // refused, 45 passes.
  const std::tuple<const char*, const char*, int, const char*> cases[] = {
      {"23800000000", "1234", 45, text::kBadPhoneNumber},
      {"13800000000", "", 45, text::kCodeMissing},
      {"13800000000", "1234", 60, text::kCodeWrongOrExpired},
      {"13800000000", "1234", 1, text::kCodeWrongOrExpired},
  };
  signIn();
  for (const auto& [phone, code, countdown, tip] : cases) {
    manager().CodeLogin(phone, code, countdown);
    EXPECT_EQ(tipText(), Translate(tip));
  }
  // Only signIn's own login has arrived, so all four were stopped before sending.
  EXPECT_EQ(received(kLogin).size(), 1u);
  manager().CodeLogin("13800000000", "1234", 45);
  EXPECT_EQ(LastLogin().phonenum(), "13800000000");
}

TEST_F(Login, AnotherServicesAccountSignsInOnceAndLeavesNothingBehindAtSignOut) {
  signIn();
  manager().WechatLoginResult(R"({"nickname": "Ana", "openid": "w1", "unionid": "u1", "sex": 1})");
  // This result replaces the one before it entirely: no unionid may remain from the first. The sex
  // comes as a word here and as a number there.
  manager().QQLoginResult(R"({"nickname": "Bea", "openid": "q1", "sex": "女"})");
  manager().Login();
  waitForHub();
  EXPECT_EQ(LastLogin().openid(), "q1");
  EXPECT_EQ(LastLogin().sex(), protocol::SEX_FEMALE);
  EXPECT_FALSE(LastLogin().has_unionid());
  manager().GuestLogin();
  // A guest login is ignored once an account is signed in: the two are signIn's and the account's.
  EXPECT_EQ(received(kLogin).size(), 2u);

  manager().SignOut();
  // Joined together, the three are empty only if each of them is.
  EXPECT_EQ(user().CurrentToken() + user().NickName() + user().UserId(), "");
  EXPECT_EQ(clientHoldings(), server::Holdings());
  EXPECT_TRUE(user().IsGuest());
  EXPECT_FALSE(GlobalData::Instance().GetLoginData());
}

}  // namespace
