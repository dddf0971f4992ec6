/*
 * Plays the achievements page by tapping its controls, with a server whose answers can be failed,
 * cut or held back. A claim takes two taps, one on the row and one in the dialog it opens, and
 * ends with the row's stamp. The results are read from the page, the red marks and the holdings of
 * client and server.
 */
#include "text/achievements.h"

#include "features/shopper.h"
#include "framework/red_manager.h"

namespace {

struct Achievements : Shopper {
  static bool isRed(RedType type) { return RedManager::Instance().Check(type); }

  // Starts from the list, and waits for the stamp so that what follows sees the claim answered.
  void claim(const std::string& id) {
    tap(id + "/btn_getRewarded");
    tap("btnGetRewarded");
    waitFor(id + "/completeIcon");
  }
};

TEST_F(Achievements, AreClaimedOnceAndStamped) {
  WinLevelsBefore(*this, 1013);
  open("btn_achievement");
  EXPECT_THAT(textOf("9001/desText"), testing::EndsWith("   (4/4)"));
  tap("9003/btnClick");
  EXPECT_EQ(textOf("noComplete"), Translate(text::kAchievementUnfinished));
  EXPECT_FALSE(isShown("btnGetRewarded"));
  lookAt("achievement_unfinished");
  back();

  // Spoils one request, so the same button, still there after the tip, succeeds at the second tap.
  traffic().FailNext(protocol::ERROR_ACHIEVEMENT_NO_FINISH, protocol::REQUEST_GET_GIFT_C2S);
  tap("9001/btn_getRewarded");
  tap("btnGetRewarded");
  expectTip(text::kClaimFailed);
  tap("btnGetRewarded");
  waitFor("9001/rewardedAnim");
  waitFor("9001/completeIcon");
  EXPECT_EQ(clientHoldings().gold, 1060);
  EXPECT_TRUE(isRed(RedType::Menu_Achievement));
  lookAt("achievements");

  tap("9001/btnClick");
  EXPECT_EQ(textOf("noComplete"), Translate(text::kAchievementClaimed));
  back();
  waitUntilGone("rewardedTip");
  EXPECT_TRUE(isShown("9001/completeIcon")) << "it is stamped once only";

  tap("9102/btn_getRewarded");
  lookAt("achievement_souvenir");
  back();
  claim("9102");
  EXPECT_TRUE(isRed(RedType::UnLockSouever_MOXIGE) && isRed(RedType::Menu_Track) && isRed(RedType::Track));
  claim("9101");
  // Still set after 9001, as 9102 and 9101 were yet to be claimed.
  EXPECT_FALSE(isRed(RedType::Menu_Achievement));
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(Achievements, AClaimWhoseAnswerIsLostIsReportedAsTheServerHasIt) {
  WinLevelsBefore(*this, 1013);
  open("btn_achievement");
  const int64_t before = clientHoldings().gold;
  // The first never reaches the server. The second is served, and its answer is lost.
  traffic().FailNext(503, protocol::REQUEST_GET_GIFT_C2S);
  tap("9001/btn_getRewarded");
  tap("btnGetRewarded");
  runUntil([&] { return tipText() == Translate(text::kClaimFailed); });
  closeTips();
  EXPECT_TRUE(isShown("btnGetRewarded"));

  traffic().CutNext(protocol::REQUEST_GET_GIFT_C2S);
  tap("btnGetRewarded");
  waitFor("9001/completeIcon");
  // Gives a late failure tip time to appear before its absence is checked.
  settle();
  EXPECT_NE(tipText(), Translate(text::kClaimFailed));
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  // Paid once: 60 for the request that was served, nothing for the one refused with 503.
  EXPECT_EQ(clientHoldings().gold, before + 60);
}

// Until the list comes, the rows show what was heard at the last visit, however long ago.
TEST_F(Achievements, TheListIsAwaitedBehindTheSpinner) {
  // Set before the page opens, since opening it sends the request.
  stallNext(protocol::REQUEST_ACHIEVEMENTS_LIST_C2S);
  open("btn_achievement");
  runFor(2);
  EXPECT_TRUE(isShown("LoadingPnl/main"));
  releaseStalled();
  settle();
  EXPECT_FALSE(isShown("LoadingPnl"));
}

TEST_F(Achievements, ARowOfAnUnknownTypeEndsTheList) {
  GlobalData::Instance().achievementDatas.at("9102")->type = AchievementType{5};
  open("btn_achievement");
  // 9101 comes before the changed row and stays; 9201 comes after it and is gone too, so the list
  // stops there rather than skipping a row.
  EXPECT_TRUE(isShown("9101") && !isShown("9102") && !isShown("9201"));
}

}  // namespace
