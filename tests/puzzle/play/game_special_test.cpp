/*
 * Plays a special level, which is a row of maps against a clock that runs down, settled once after
 * the last map. One test solves every map and follows the reward to the level list and the
 * handbook; the other lets the time run out and checks that nothing is settled or passed, though
 * the day's attempt is used up.
 */
#include "account/game_tables.h"
#include "puzzle/play/play_test.h"
#include "support/travel.h"
#include "text/world.h"

namespace {

using protocol::REPORT_GAME_SETTLE_C2S;
using SpecialLevel = PlayTest;

TEST_F(SpecialLevel, EachMapGetsTheFullTimeAndTheLastIsSettled) {
  play(kFirstSpecial);
  const int maps = CheckerManager::Instance().GetMapMax();
  const int64_t goldBefore = clientHoldings().gold;
  for (int solved = 0; solved < maps; ++solved) {
    WaitForBoard(*this);
    EXPECT_EQ(textOf("progressText"), Translate(text::kSpecialProgress, solved, maps));
    EXPECT_GT(screen->timer->currentTime, screen->data->specialLevelTime - 2);
    if (solved == 1) screenshot("special");
    // Lowered on every map, so that the nearly full time expected in the next round can only come
    // from a restart and not from what was left.
    screen->timer->currentTime = 30;
    SolveBoard(*this);
    tapAt(cell(0, 0));  // While the solved board leaves, it neither changes nor counts twice.
    tapAt(cell(0, 0));
  }
  waitFor("specialCompleteTip");
  screenshot("special_passed", 1);
  EXPECT_EQ(received(REPORT_GAME_SETTLE_C2S).back().reportgamesettle().playtime(), 300);
  EXPECT_GT(clientHoldings().gold, goldBefore);
  EXPECT_EQ(textOf("rewardedGoldText"), std::to_string(clientHoldings().gold - goldBefore));
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  EXPECT_TRUE(GameTables::IsPlayedToday(kFirstSpecial));
  tap("btn_getRewarded");
  WaitForLevels(*this);
  tap("guideBtnTrans/btn_handbook");
  tap("handbookTip/btnBack");
  waitUntilGone("handbookTip");
  EXPECT_EQ(textOf("1013/specialLevelIdText"), Translate(text::kSpecialLevelDone));
  EXPECT_EQ(find("1013/specialIcon")->Get<Image>()->color(), Color::Black());
  EXPECT_TRUE(isShown("1013/specialDone")) << "the black trophy stands on its medal";
  screenshot("levels_special_passed");
}

TEST_F(SpecialLevel, RunningOutOfTimeIsFinalAndSettlesNothing) {
  play(kFirstSpecial);
  const size_t settledBefore = received(REPORT_GAME_SETTLE_C2S).size();
  // With nothing in hand the rocket cannot be used at once, so the tap brings up an offer.
  setHoldings({});
  tap("rocket");  // An offer, behind which the clock runs on.
  screen->timer->currentTime = 0.1;
  waitFor("specialFailedTip");
  cancel();
  // Called directly, as if the board were solved too late. The failure has to stand.
  screen->Success();
  screenshot("special_failed");
  EXPECT_FALSE(isBoardShown());
  EXPECT_FALSE(isShown("specialCompleteTip"));
  EXPECT_FALSE(screen->data->isPass);
  EXPECT_TRUE(GameTables::IsPlayedToday(kFirstSpecial));
  EXPECT_EQ(received(REPORT_GAME_SETTLE_C2S).size(), settledBefore);
  back();  // As the panel's own button does.
  WaitForLevels(*this);
}

}  // namespace
