/*
 * Plays a new player's first session through the interface, restarts the game, and checks that
 * gold, stars, unlocked levels and found pictures are still there. The expected gold and title are
 * worked out before the restart, so the new run is compared with values it had no part in.
 */
#include "account/global_data.h"
#include "support/player.h"
#include "support/travel.h"
#include "world/level_manager.h"

namespace {

struct Journey : GameTest {
  void solveAndAdmire() {
    SolveBoard(*this);
    waitFor("completeTip");
  }
  int litStarsOf(int levelId) {
    const auto stars = waitFor(fmt::format("pages/{}/star", levelId))->GetAllInChildren<Image>();
    // The first star serves as the sample of a lit one, so this holds only for a passed level:
    // with no star lit, the unlit ones would be counted.
    const Color lit = get<Image>(fmt::format("pages/{}/star1", levelId))->color();
    return static_cast<int>(
        std::ranges::count(stars, lit, [](const Ref<Image>& star) { return star->color(); }));
  }
};

TEST_F(Journey, ANewPlayerLearnsSolvesTwoPicturesAndFindsAllOfItAfterARestart) {
  ArriveAsANewPlayer(*this);
  const int64_t startingGold = std::stoll(textOf("MainNode/gold"));

  EnterLevel(*this, 1001);
  WalkThroughTutorial(*this);
  tap("teachComplete/btnLeave");

  EnterLevel(*this, 1002);
  solveAndAdmire();
  tap("btnNextLevel");
  waitUntilGone("completeTip");
  runUntil([] { return LevelManager::Instance().curLevelId == 1003; });
  runFor(45);  // Too slow for three stars.
  solveAndAdmire();
  tap("completeTip/btn_collect");
  waitUntilGone("GameNormal");
  tap("handBookGuideObj/btn_handbook");
  tap("handbookTip/btnBack");
  screenshot("journey_levels");

  const auto& levels = GlobalData::Instance().LevelsOf(CountryEnum::MOXIGE);
  // 1002 is solved at once for three stars and 1003 after the wait for two. The tutorial level
  // adds no gold.
  const std::string gold =
      std::to_string(startingGold + levels.at(1002)->threeStarGold + levels.at(1003)->twoStarGold);
  const std::string secondPicture = levels.at(1003)->handbookData->title;
  EXPECT_EQ(textOf("LevelNode/gold"), gold);

  restart();
  waitForHub();
  EXPECT_EQ(textOf("MainNode/gold"), gold);
  EnterCountry(*this);
  EXPECT_EQ(litStarsOf(1002), 3);
  EXPECT_EQ(litStarsOf(1003), 2);
  EXPECT_FALSE(isShown("1004/locked"));
  EXPECT_TRUE(isShown("1005/locked"));
  EXPECT_THAT(textOf("handbookText"), testing::StartsWith("2/"));
  tap("orginBtnTrans/btn_handbook");
  tap("handbookTip/btnPanel1");
  EXPECT_EQ(waitFor("handbookTip/tiles")->childCount(), 2);
  EXPECT_EQ(textOf("tiles/1003/title"), secondPicture);
}

}  // namespace
