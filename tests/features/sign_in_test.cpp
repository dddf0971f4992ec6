/*
 * Checks the weekly sign-in, first as bare rules and then on the screen. The table test hands
 * records to sign_week::Apply and compares the seven resulting states. The screen tests sign days,
 * move the game's clock and the server's date together, and reopen the screen so that it asks for
 * the record anew. Rewards, red dot and holdings are followed along the way, so the steps within a
 * test build on each other.
 */
#include "text/sign_in.h"

#include "features/shopper.h"
#include "features/sign_in/sign_popups.h"
#include "features/sign_in/sign_week.h"
#include "framework/red_manager.h"
#include "util/date_time.h"

namespace {

TEST(SignWeek, EachDayTakesItsStateFromTheRecordAlone) {
  // Days are dated "0", "1" and so on; x is a signed one. States are by their initials.
  const struct {
    // The position of a mark is its date. For "x......" on day 2, day 0 is signed (O), day 1 was
    // missed (P, or R for a VIP), day 2 can be signed now (C) and the rest are still to come (N).
    // In these rows only the day right before today turns to R.
    const char *record, *today;
    bool isVip;
    const char* states;
  } kCases[] = {
      {"xxxxxxx", "6", false, "OOOOOOO"},  {".......", "0", true, "CNNNNNN"},
      {"x......", "2", false, "OPCNNNN"},  {"x......", "2", true, "ORCNNNN"},
      {"..x....", "2", true, "PRONNNN"},   {".x.....", "2", true, "POCNNNN"},
      {"x.x....", "9", true, "OPOPPPP"},   {"x..", "1", false, "OCNNNNN"},
      {"........x", "8", true, "PPPPPPP"},
  };
  // The same records throughout, as from one week to the next.
  std::vector<SignDataPtr> days(7);
  // Each day needs an object of its own; filling the vector with one pointer would make all seven
  // the same day.
  std::ranges::generate(days, [] { return std::make_shared<SignData>(); });
  for (const auto& [marks, today, isVip, expected] : kCases) {
    protocol::RequestSignRecord_S2C record;
    for (const char mark : std::string_view(marks)) {
      // Read before the entry is added, so the first date is "0".
      const std::string date = std::to_string(record.dates_size());
      protocol::SignDate& entry = *record.add_dates();
      entry.set_datetime(date);
      entry.set_finishsign(mark == 'x');
    }
    sign_week::Apply(record, today, isVip, days);
    std::string states;
    for (const SignDataPtr& day : days) {
      // The string is indexed by the number of the state, so its letters must keep the order of
      // the enum: 0 is N, 1 is O, 2 is P, 3 is R and 4 is C.
      states += "NOPRC"[fmt::underlying(day->state)];
      EXPECT_EQ(day->isToday, day->dataTime == today);
    }
    EXPECT_EQ(states, expected) << marks << " on day " << today;
  }
}

struct SignIn : Shopper {
  /// Leaves the screen, lets the days pass here and on the server, and opens it again.
  void comeBackAfter(int days) {
    tap("SignNode/header/btnClose");
    waitUntilGone("SignNode");
    Clock::SetNow(Clock::Now() + std::chrono::days(days));
    // Taken from the clock after it has moved, so that the game and the server agree on the day.
    // With zero days the call merely reopens the screen.
    server().SetDate(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(LocalNow())));
    open("btn_sign");
  }
  void closeRewardAndFact() {
    tap("signRewardedTip/btnSure");
    tap("dailyKnowledge/btnClose");
    waitUntilGone("dailyKnowledge");
  }
  static std::string dateOf(int day) { return GlobalData::Instance().signDatas.at(day)->dataTime; }
  static bool hasRedDot() { return RedManager::Instance().Check(RedType::Menu_Sign); }
};

TEST_F(SignIn, AWeekOfRewardsWithADayMadeUp) {
  open("btn_sign");
  tap(dateOf(6));
  EXPECT_EQ(textOf("signRewardedTip/title"), Translate(text::kRewardDetails));
  lookAt("sign_reward_to_come");
  back();
  settle();
  // Looking at a reward still to come signs nothing, so no fact follows when its window is closed.
  EXPECT_FALSE(isShown("dailyKnowledge"));

  tap("btn_sign");
  EXPECT_EQ(textOf("rewardedDesText"), Translate(text::kRewardGoldTimes) + "50");
  EXPECT_EQ(textOf("SignNode/goldNumText"), "1050");
  lookAt("sign_reward");
  tap("signRewardedTip/btnSure");
  lookAt("sign_fact");
  tap("btn_share");
  closeSharePanel();

  comeBackAfter(3);
  EXPECT_FALSE(isShown("btn_retroactive"));
  // A VIP may make up the missed day, which the screen offers only once it is opened again. The
  // tools are left out here, so those counted at the end are rewards.
  setHoldings({.gold = 1050, .vip = true});
  comeBackAfter(0);
  lookAt("sign_week");
  // Set by hand to tell the two signings apart: making up a day must leave the dot on, and signing
  // today must clear it.
  RedManager::Instance().SetRed(RedType::Menu_Sign, true);
  tap(dateOf(2) + "/btn_retroactive");
  closeRewardAndFact();
  EXPECT_TRUE(hasRedDot());
  tap("btn_sign");
  closeRewardAndFact();
  EXPECT_FALSE(hasRedDot());
  // Three days are signed by now: the first, the one made up and today.
  EXPECT_TRUE(isShown("mark3/signed") && !isShown("mark2/signed"));

  comeBackAfter(3);
  for (const char* button : {"btn_retroactive", "btn_sign"}) {
    tap(button);
    closeRewardAndFact();
  }
  EXPECT_TRUE(good("1101").isSaled);
  EXPECT_EQ(clientHoldings(), (server::Holdings{.gold = 1130, .vip = true, .bulbs = 2, .rockets = 3}));
  EXPECT_EQ(clientHoldings(), server().GetHoldings());

  comeBackAfter(1);
  // The week is over, so the new one starts without a signed day.
  EXPECT_FALSE(isShown("overSign") || isShown("signed"));
}

// Until the record comes, the days shown are those of the last visit: yesterday's, the day after.
TEST_F(SignIn, TheWeekIsAwaitedBehindTheSpinner) {
  open("btn_sign");
  tap("btn_sign");
  closeRewardAndFact();
  // The request must be held back before the screen opens, because opening sends it.
  stallNext(protocol::REQUEST_SIGN_RECORD_C2S);
  comeBackAfter(1);
  runFor(2);
  EXPECT_TRUE(isShown("LoadingPnl/main"));
  releaseStalled();
  settle();
  EXPECT_FALSE(isShown("LoadingPnl"));
  EXPECT_TRUE(isShown(dateOf(1) + "/btn_sign"));
}

TEST_F(SignIn, WithoutARecordThereIsNothingToSign) {
  traffic().FailNext(500, protocol::REQUEST_SIGN_RECORD_C2S);
  open("btn_sign");
  closeTips();
  lookAt("sign_no_record");
  EXPECT_FALSE(isShown("btn_sign"));

  // Opened by hand, as there is no record that could lead to it.
  find("SignNode")->GetInChildren<SignSevenRewarded>(true)->Open();
  lookAt("sign_full_week");
  // With no handbook entries there is no fact to show, so collecting the reward must end without
  // that window.
  GlobalData::Instance().handbookDatas.clear();
  tap("btn_getRewarded");
  waitUntilGone("signSevenRewarded");
  EXPECT_FALSE(isShown("dailyKnowledge"));
}

}  // namespace
