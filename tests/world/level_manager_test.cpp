/*
 * Tests the rules that decide which levels and areas are open, which level comes next, and what a
 * tap on a level leads to. Some tests feed a status reply straight into LevelProgress, while
 * others go through LevelManager and the simulated server. The manager is one shared object that
 * remembers the level clicked and the level being played, so many checks ask whether a refused,
 * repeated or late request has changed that memory. Video gates are driven by scripting how the
 * next advert ends.
 */
#include "world/level_manager.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "engine/input/input.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "net/message_processor.h"
#include "platform/ads/advertisement_callback.h"
#include "platform/desktop/simulated_advert.h"
#include "protocol/base64.h"
#include "support/travel.h"
#include "text/world.h"
#include "world/level_progress.h"

namespace {

using testing::ElementsAreArray;
using testing::SizeIs;

struct Levels : GameTest {
  static LevelManager& manager() { return LevelManager::Instance(); }
  // The thousands of an id give its country: 1013 / 1000 = 1 is Mexico, and 2001 belongs to
  // country 2.
  static LevelDataPtr level(int id) { return GlobalData::Instance().LevelsOf(CountryEnum{id / 1000}).at(id); }
  /// Those of Mexico from `first` on that are open.
  static std::vector<int> openFrom(int first) {
    std::vector<int> ids;
    for (const auto& [id, record] : GlobalData::Instance().LevelsOf(CountryEnum::MOXIGE)) {
      if (id >= first && !record->isLock) ids.push_back(id);
    }
    return ids;
  }
};

// In Mexico, 1013 and 1026 are special, 1028 is for members, and 1032 is the last.
TEST_F(Levels, StatusesOpenTheLevelsThatTheFurthestOneHasEarned) {
  struct Case {
    const char* name;
    int furthest, stars;
    bool isVip;
    std::vector<int> open;
    int next;
  };
  // Each row gives the furthest level that the server knows and its stars, then the levels open
  // from there on and the one to play next. With 1012 solved, the special 1013 opens but is not
  // waited for, so 1014 opens as well and is next.
  const Case cases[] = {
      {"begun but not solved", 1005, 0, false, {1005}, 1005},
      {"solved", 1005, 2, false, {1005, 1006}, 1006},
      {"a special level on the way", 1012, 1, false, {1012, 1013, 1014}, 1014},
      {"a special level holds nobody up", 1013, 0, false, {1013, 1014}, 1014},
      {"a members' level is passed over", 1027, 3, false, {1027, 1029}, 1029},
      {"but not by a member, who keeps the level after it", 1027, 3, true, {1027, 1028, 1029}, 1028},
      {"who keeps it afterwards", 1028, 0, false, {1028}, 1028},
      {"the end", 1032, 3, false, {1032}, 1032},
  };
  signIn();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Records are shared between the rows, so levels opened by one row would otherwise count as
    // open in the next.
    GlobalData::Instance().ReInit();
    UserInfoModel::Instance().SetIsVip(test.isVip);
    protocol::RequestGameLevelStatus_S2C reply;
    // An id that no level has comes first in the reply and must not stop the entry after it from
    // being read.
    reply.add_statuslist()->set_gamelevel(9999);
    protocol::LevelStatus& status = *reply.add_statuslist();
    status.set_gamelevel(test.furthest);
    status.set_maxstar(test.stars);

    EXPECT_EQ(LevelProgress(CountryEnum::MOXIGE).RefreshData(reply)->levelId, test.next);
    EXPECT_THAT(openFrom(test.furthest), ElementsAreArray(test.open));
    // The server names just the furthest level, and those before it must open all the same.
    EXPECT_FALSE(level(1004)->isLock);
  }

  GlobalData::Instance().ReInit();
  LevelProgress(CountryEnum::MOXIGE).OpenBought(*level(1013));
  // Buying the special level opens it and the ordinary one behind it, and none of the levels
  // before them.
  EXPECT_THAT(openFrom(1002), ElementsAreArray({1013, 1014}));
  // Passing over follows the same rule as above: 1012 skips the special 1013, and 1027 skips the
  // members' 1028, as the last row left the user without membership. The last level is its own
  // successor.
  for (const auto& [from, next] : {std::pair{1003, 1004}, {1012, 1014}, {1027, 1029}, {1032, 1032}}) {
    EXPECT_EQ(manager().GetNextLevel(level(from)), level(next)) << from;
  }
  // A level of a country other than the current one has no next level.
  EXPECT_EQ(manager().GetNextLevel(level(2001)), nullptr);
  EXPECT_TRUE(manager().CheckFinalLevel(level(1032)));
}

TEST_F(Levels, AreasOpenInOneRunFromTheFirst) {
  signIn();
  int refreshes = 0;
  manager().refreshLevel = Bind(this, [&refreshes] { ++refreshes; });
  // The reply is queued before the request goes out, and the steps after it let the answer arrive
  // and be applied.
  const auto answerAreas = [this](std::vector<std::pair<int, bool>> areas) {
    protocol::Msg_S2C reply;
    reply.set_protoid(protocol::REQUEST_COUNTRY_PAGE_DATA_S2C);
    reply.mutable_requestcountrypagedata()->set_countryid(fmt::underlying(CountryEnum::MOXIGE));
    for (const auto& [id, isOpen] : areas) {
      protocol::CountryPageData& area = *reply.mutable_requestcountrypagedata()->add_countrypagedata();
      area.set_blockid(id);
      area.set_isunlock(isOpen);
    }
    traffic().AnswerNext(protocol::EncodeBase64(reply.SerializeAsString()),
                         protocol::REQUEST_COUNTRY_PAGE_DATA_C2S);
    manager().RequestBlockStatusC2S();
    step(4);
  };
  const auto& areas = GlobalData::Instance().BlocksOf(CountryEnum::MOXIGE);

  // Area 3 is reported open, but area 2 is not, so the run ends at 1.
  answerAreas({{1, true}, {2, false}, {3, true}});
  EXPECT_EQ(manager().curUnlockBlockProgress, 1);
  EXPECT_TRUE(areas.at(2)->isLockBlock);
  // An empty reply takes the progress back to 0 and still refreshes the screen, which makes two
  // refreshes so far.
  answerAreas({});
  EXPECT_EQ(manager().curUnlockBlockProgress, 0);
  EXPECT_EQ(refreshes, 2);
  answerAreas({{1, true}, {2, true}});
  EXPECT_EQ(manager().curUnlockBlockProgress, 2);
  EXPECT_FALSE(areas.at(2)->isLockBlock);
}

TEST_F(Levels, EachRefusalOfALevelSaysWhy) {
  signIn();
  struct Case {
    const char* name;
    LevelData level;
    std::string tip;
    bool offersMembership = false;
  };
  // The second row shows the order of the reasons: a locked level for members offers membership
  // and does not say that it is locked. The last is refused without a tip.
  const Case cases[] = {
      {"locked", {.isLock = true}, Translate(text::kLevelLocked)},
      {"locked, for members", {.isVip = true, .isLock = true}, "", true},
      {"for members", {.isVip = true}, "", true},
      {"a special level won",
       {.levelType = LevelType::SPECIAL, .isPass = true, .isRepeatComplete = true},
       Translate(text::kSpecialLevelAlreadyWon)},
      {"a special level tried today", {.levelType = LevelType::SPECIAL, .isRepeatComplete = true}, ""},
  };
  signIn();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each row gets an object of its own, so comparing pointers afterwards shows whether this very
    // level was remembered.
    const auto refused = std::make_shared<LevelData>(test.level);
    EXPECT_FALSE(manager().CheckEnter(refused));
    step(2);
    EXPECT_EQ(tipText(), test.tip);
    EXPECT_EQ(static_cast<bool>(NodeManager::GetNode("VipBuyGuideTipNode")), test.offersMembership);
    closeTips();
    NodeManager::CloseNode("VipBuyGuideTipNode", false);
    step(2);
    // A refused level must not become the clicked one, because a start would then enter it.
    EXPECT_NE(manager().curClickData, refused);
  }
  const auto allowed = std::make_shared<LevelData>(LevelData{.levelType = LevelType::SPECIAL});
  EXPECT_TRUE(manager().CheckEnter(allowed));
  EXPECT_EQ(manager().curClickData, allowed);
}

TEST_F(Levels, ALateStatusBelongsToTheCountryThatWasAskedAbout) {
  signIn();
  WinLevelsBefore(*this, 1004);
  int refreshes = 0;
  manager().refreshLevel = Bind(this, [&refreshes] { ++refreshes; });
  stallNext(protocol::REQUEST_GAME_LEVEL_STATUS_C2S);
  manager().RequestGameLevelStatus();
  // The player moves to another country while the answer is held back.
  manager().curCountry = CountryEnum::AIJI;
  releaseStalled();
  step(4);

  // The answer is filed under the country that was asked about. The current country's levels, its
  // progress and its screen are left alone.
  EXPECT_TRUE(level(1003)->isPass);
  EXPECT_TRUE(level(2002)->isLock);
  EXPECT_EQ(manager().curPlayProgress, nullptr);
  EXPECT_EQ(refreshes, 0);
}

TEST_F(Levels, AStartEntersTheLevelThatWasRequestedAndOnlyOneIsInFlight) {
  signIn();
  WinLevelsBefore(*this, 1004);
  EnterCountry(*this);
  const size_t startsBefore = received(protocol::REQUEST_START_GAME_C2S).size();
  stallNext(protocol::REQUEST_START_GAME_C2S);
  // The second pass clicks another level while the first start is unanswered. Its request is
  // dropped, and the answer must open 1002 although 1003 was clicked last.
  for (const int id : {1002, 1003}) {
    ASSERT_TRUE(manager().CheckEnter(level(id)));
    manager().RequestStartGame();
  }
  releaseStalled();
  waitFor("GameNormal");
  EXPECT_EQ(manager().curLevelId, 1002);

  // Two calls in a row send one request. With the start before it, that makes the two counted
  // below.
  manager().EneterNextLevel();
  manager().EneterNextLevel();
  runFor(1);
  EXPECT_EQ(manager().curLevelId, 1003);
  EXPECT_THAT(received(protocol::REQUEST_START_GAME_C2S), SizeIs(startsBefore + 2));

  // Level 1016 is the last of its area, so the next one lies in an area that is still locked.
  manager().curlevelData = level(1016);
  manager().EneterNextLevel();
  step(4);
  EXPECT_EQ(tipText(), Translate(text::kNextAreaLocked));
}

TEST_F(Levels, AVideoGateOpensOnlyOnItsOwnRecord) {
  signIn();
  WinLevelsBefore(*this, 1026);
  EnterCountry(*this);
  tap("btn_handbook");
  tap("handbookTip/btnBack");
  // With no video to be had, the gate cannot be passed. The icon on the enter button tells the
  // player that a video is needed.
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::NoFill);
  TapLevel(*this, 1026);
  screenshot("start_special");
  EXPECT_TRUE(isShown("btnEnter/icon"));
  EXPECT_FALSE(isShown("btnAd"));
  tap("btnEnter");
  runFor(1);
  EXPECT_FALSE(isShown("GameSpecial"));

  // A record that fails leaves nothing behind for the reward of another screen to set off.
  traffic().FailNext(protocol::ERROR_GAME_ERROR, protocol::REPORT_ADVERT_RECORD_C2S);
  // This record is for unlocking and fails. The reward made up below is for finishing a level, and
  // must not start the level that the failed one was meant for.
  manager().SendLookAdRecode(protocol::UNLOCK, protocol::SHOW_TYPE, protocol::BAIDU);
  step(2);
  protocol::Msg_S2C reward;
  reward.set_protoid(protocol::REPORT_ADVERT_RECORD_S2C);
  reward.mutable_reportadvertrecord()->set_success(true);
  reward.mutable_reportadvertrecord()->set_advert_operate_type(protocol::FINISH);
  // The reward is handed straight to the processor, as no request asked for it.
  MessageProcessor::AnalysisMessage(reward);
  runFor(1);
  EXPECT_FALSE(isShown("GameSpecial"));
  closeTips();

  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::CompleteAtOnce);
  tap("btnEnter");
  waitFor("GameSpecial");
}

TEST_F(Levels, AVideoThatAGateAskedForStartsItsLevelWhateverElseIsTappedMeanwhile) {
  signIn();
  WinLevelsBefore(*this, 1003);
  EnterCountry(*this);
  tap("btn_handbook");
  tap("handbookTip/btnBack");
  level(1002)->isLookAdUnlock = true;
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::CompleteAtOnce);
  TapLevel(*this, 1002);
  // Both positions are found first. The two taps are then posted without a step between them, so
  // they reach the game together, before any video can appear.
  const Vec2 enter = reach("btnEnter"), popupVideo = reach("btnAd");
  // Before the gate's video appears, the popup's own video is asked for: that request is dropped, and takes
  // neither the gate's reward nor its report.
  for (const Vec2& point : {enter, popupVideo}) {
    engine::Input::Post(engine::input::Move{point});
    engine::Input::Post(engine::input::Press{0, true});
    engine::Input::Post(engine::input::Press{0, false});
  }
  step();
  // The operation must still be the gate's. If the popup's request had replaced it, the reward
  // would be booked as a finished level and the gate would stay shut.
  EXPECT_EQ(AdvertisementCallback::mAdvertOperateType(), protocol::UNLOCK);
  waitFor("GameNormal");
}

TEST_F(Levels, AGateVideoWatchedBeforeThePopupWasClosedStillPaysForTheNextStart) {
  signIn();
  WinLevelsBefore(*this, 1003);
  EnterCountry(*this);
  tap("btn_handbook");
  tap("handbookTip/btnBack");
  level(1002)->isLookAdUnlock = true;
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::CompleteAtOnce);
  // The view's report, then the record that the gate waits for.
  stallNext(protocol::REPORT_ADVERT_RECORD_C2S);
  stallNext(protocol::REPORT_ADVERT_RECORD_C2S);
  TapLevel(*this, 1002);
  tap("btnEnter");
  // Both reports have to be on their way before the popup closes, or there would be no reward to
  // arrive late.
  runUntil([this] { return traffic().StalledCount() == 2; });
  back();
  waitUntilGone("levelStartTip");
  releaseStalled();
  runFor(1);
  // The reward comes when nobody is waiting at the gate, so it must not pull the player into the
  // level.
  EXPECT_FALSE(isShown("GameNormal"));

  // From here on no video can be had, so the start that follows can rest only on the reward
  // already earned.
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::NoFill);
  tap("pages/1002");
  EXPECT_FALSE(isShown("btnEnter/icon"));
  tap("btnEnter");
  waitFor("GameNormal");
  // Still two records: the second start has reported no further video.
  EXPECT_THAT(received(protocol::REPORT_ADVERT_RECORD_C2S), SizeIs(2));

  // The video paid for that start alone.
  level(1002)->isLookAdUnlock = true;
  // The gate is set again and the click forgotten, so this is a fresh start. As no video can be
  // had and the reward is spent, the callback must not run.
  manager().curClickData = nullptr;
  ASSERT_TRUE(manager().CheckEnter(level(1002)));
  manager().CheckPlayAd([] { ADD_FAILURE() << "a second start without a video"; });
}

}  // namespace
