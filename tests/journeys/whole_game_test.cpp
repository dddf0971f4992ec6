// All 128 levels, by pointer input and from the clues alone, as a player who never pays money.

#include "account/global_data.h"
#include "framework/node_manager.h"
#include "platform/desktop/simulated_advert.h"
#include "support/player.h"
#include "support/travel.h"

namespace {

using enum CountryEnum;

// The helpers report failure through gtest's fatal checks, which leave only the function they
// stand in. A fatal failure inside a helper does not by itself stop the test body that called it.
class WholeGame : public GameTest {
 protected:
  void RedeemMembership() {
    OpenMenuEntry(*this, "btn_knowVIP");
    tap("btnCDKY");
    type("cdkInput", "PELMORAVIP");
    tap("btnExchange");
    waitFor("overLock");
    ReturnToTheHub();
  }

  void ReturnToTheHub() {
    // Presses back until the front active node is a main screen. With no press needed the loop
    // ends at once; the bound turns a screen that never closes into a failure instead of an
    // endless loop.
    for (int presses = 0; !NodeManager::GetLastNode(/*includeInactive=*/false)->IsMainScreen(); ++presses) {
      ASSERT_LT(presses, 5);
      back();
      runFor(0.5);
    }
  }

  void BuyItsArea(const LevelData& level) {
    // A reference into the shared data, not a copy, so the wait below sees the lock flag change
    // once the purchase has gone through.
    const LevelBlockData& area = *GlobalData::Instance().BlocksOf(level.countryId).at(level.blockId);
    if (!area.isLockBlock) return;
    tap(fmt::format("LevelNode/indexContent/第{}区", level.blockId));
    tap(fmt::format("pages/第{}区/btnUnlock", level.blockId));
    runUntil([&] { return !area.isLockBlock; });
  }

  void Play(const LevelData& level) {
    EnterLevel(*this, level.levelId);
    if (level.levelType == LevelType::TEACH) {
      WalkThroughTutorial(*this);
      tap("teachComplete/btnLeave");
    } else {
      // One board is solved for each map id, so a level with three maps needs three solutions
      // before its closing button is tapped.
      for (size_t map = 0; map < level.mapIds.size(); ++map) SolveBoard(*this);
      tap(level.levelType == LevelType::SPECIAL ? "btn_getRewarded" : "completeTip/btn_collect");
    }
    WaitForLevels(*this);
    step(4);
    // The guide is optional, so its absence ends the level normally.
    if (!isShown("handBookGuideObj")) return;
    tap("handBookGuideObj/btn_handbook");
    tap("handbookTip/btnBack");
  }
};

TEST_F(WholeGame, EndsWithAFullHandbookAndTheServersGold) {
  signIn();
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::CompleteAtOnce);
  RedeemMembership();
  int played = 0;
  for (const CountryEnum country : {MOXIGE, AIJI, YINDU, XILA}) {
    EnterCountry(*this, country);
    for (const LevelDataPtr& level : GlobalData::Instance().LevelsOf(country).records()) {
      SCOPED_TRACE(level->levelId);
      BuyItsArea(*level);
      Play(*level);
      // Compared after every level, so a difference between client and server stops the run at the
      // level named by the trace.
      ASSERT_EQ(clientHoldings(), server().GetHoldings());
      ++played;
    }
    ReturnToTheHub();
  }
  EXPECT_EQ(played, 128);

  restart();
  waitForHub();
  EXPECT_EQ(textOf("MainNode/gold"), std::to_string(server().GetHoldings().gold));
  for (const CountryEnum country : {MOXIGE, AIJI, YINDU, XILA}) {
    EnterCountry(*this, country);
    const auto pictures =
        std::ranges::count_if(GlobalData::Instance().LevelsOf(country).records(),
                              [](const LevelDataPtr& level) { return level->handbookData != nullptr; });
    // The same number fills both places: 12 levels with a picture must read "12/12".
    EXPECT_EQ(textOf("handbookText"), fmt::format("{0}/{0}", pictures));
    screenshot(fmt::format("finished_{}", fmt::underlying(country)));
    ReturnToTheHub();
  }
}

}  // namespace
