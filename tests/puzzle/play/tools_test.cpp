/*
 * Uses the two tools of the play screen, the bulb that lights clues and the rocket that fills a
 * line, and checks that the client's counts agree with the server's however the answers arrive. A
 * tool is tapped, confirmed in a question and asked of the server, and it works only once the use
 * is known to be paid. A rocket paid for when no board can take it is kept by CheckerManager as
 * owed and flies over a later one. The tests move that answer about: late, lost, garbled, or
 * between two boards.
 */
#include "account/user_info_model.h"
#include "framework/node_manager.h"
#include "net/message_processor.h"
#include "puzzle/play/play_test.h"
#include "support/travel.h"
#include "text/settings.h"
#include "text/shop.h"
#include "text/world.h"

namespace {

using protocol::REQUEST_USE_AUTO_TAG_C2S;

struct Tools : PlayTest {
  /// A rocket is asked for, and its answer comes once the board is solved: it is owed.
  void oweARocket() {
    stallNext(REQUEST_USE_AUTO_TAG_C2S);
    tap("rocket");
    confirm();
    SolveBoard(*this);
    waitFor("completeTip");
    // Let go only when the panel is up, so that the paid rocket finds no board in play and is put
    // down as owed.
    releaseStalled();
    runFor(1);
  }
  // Counts the clues that carry the mark of a finished line. As a rocket finishes one line, this
  // tells on an untouched board how many have landed.
  int solvedLines() const {
    return static_cast<int>(std::ranges::count_if(
        screen->tipItems, [](const auto& entry) { return entry.second->rightImg->activeSelf(); }));
  }
  // The empty cells have to be crossed as well, as a rocket leaves them. A row with only its third
  // cell filled must read "xx#xx"; "..#.." is not enough.
  bool isRowSolved(int row) const {
    std::string expected;
    for (int column = 0; column < 5; ++column) {
      expected += DeducePicture(*screen)[row] & puzzle::CellAt(column) ? '#' : 'x';
    }
    return shown(row) == expected;
  }
};

TEST_F(Tools, TheBulbLightsCluesOnceALevelAndOnlyWhenTheServerAgrees) {
  play(kFirstPicture);
  // A failed use must cost nothing: the question closes, no clue lights up and the count stays at
  // 3.
  traffic().FailNext(500, REQUEST_USE_AUTO_TAG_C2S);
  tap("autoTag");
  EXPECT_FALSE(isBoardShown());
  screenshot("play_bulb_question");
  confirm();
  step(2);
  closeTips();
  EXPECT_TRUE(isBoardShown());
  EXPECT_FALSE(isShown("tipImg"));
  EXPECT_EQ(textOf("autoTag"), "3");

  stallNext(REQUEST_USE_AUTO_TAG_C2S);
  tap("autoTag");
  confirm();
  // Tapped while the bulb's request is still held. Tools share one pending use, so the rocket is
  // turned away too.
  tap("rocket");
  EXPECT_EQ(tipText(), Translate(text::kStillWaitingForServer)) << "one use at a time, and a tap is told so";
  closeTips();
  releaseStalled();
  waitFor("tipImg");
  screenshot("play_bulb");
  EXPECT_EQ(textOf("autoTag"), "2");
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  tap("autoTag");
  EXPECT_EQ(tipText(), Translate(text::kBulbAlreadyUsed));
}

TEST_F(Tools, TheBulbStaysOnForTheLaterMapsOfALevelAndLightsThemAsTheirLinesChange) {
  play(kFirstSpecial);
  tap("autoTag");
  confirm();
  waitFor("tipImg");
  SolveBoard(*this);
  // Maps are counted from 0, so 1 is the second. The index moves before the board can be played,
  // hence the second condition.
  runUntil([this] { return CheckerManager::Instance().curCheckerIndex == 1 && screen->IsBoardInPlay(); });
  WaitForBoard(*this);
  EXPECT_FALSE(isShown("tipImg")) << "a later map starts without bulbs";

  // Of the lines through the one cell changed, those in which a cell can be deduced light up. The second
  // map's top row holds a run of three and its first column a run of two. Their corner crossed, the three
  // has two places left, both of which fill the row's third and fourth cells, and the two has three, which
  // share no cell: the row lights up, the column does not, and no untouched line does.
  tap("btn_lock");
  tapAt(cell(0, 0));
  ASSERT_EQ(shown(0), "x....");
  // Exactly one clue may be lit, the top row's. All others, the first column's among them, must be
  // dark.
  for (const auto& [id, clue] : screen->tipItems) EXPECT_EQ(clue->tipImg->activeSelf(), id == "1_0") << id;
}

TEST_F(Tools, WithTheAutomaticBulbOnALevelUsesOneByItself) {
  signIn();
  GlobalData::Instance().SaveGuideRocket();
  // The player must be a member with bulbs, and the switch on, before the level opens, since the
  // bulb is spent at its start without a question.
  setHoldings({.gold = 100, .vip = true, .bulbs = 3, .rockets = 3});
  GlobalData::Instance().SetIsAutoTag(true);
  JumpToLevel(*this, kFirstPicture);
  screen = WaitForBoard(*this);
  waitFor("tipImg");
  EXPECT_EQ(textOf("autoTag"), "2");
  EXPECT_EQ(received(REQUEST_USE_AUTO_TAG_C2S).size(), 1u);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  // The bulb spent by itself counts as the level's one bulb, so another is refused.
  tap("autoTag");
  EXPECT_EQ(tipText(), Translate(text::kBulbAlreadyUsed));
  closeTips();

  GlobalData::Instance().SetIsAutoTag(false);
  SolveBoard(*this);
  waitFor("completeTip");
  tap("btnNextLevel");
  // The node is the same for both levels, so the level id has to change before the board's state
  // says anything about the new one.
  runUntil([this] { return screen->levelId == kFirstPicture + 1 && screen->IsBoardInPlay(); });
  runFor(1);
  EXPECT_EQ(received(REQUEST_USE_AUTO_TAG_C2S).size(), 1u) << "switched off, it uses none";
  EXPECT_FALSE(isShown("tipImg"));
}

// The settings screen, the start popup and the pause panel switch it by one rule, and a level spends a bulb
// by itself only for a member.
TEST_F(Tools, TheAutomaticBulbIsAMembersWhereverItIsSwitched) {
  // One place where the switch is found. `reach` opens it and returns the name by which the switch
  // is tapped, so that the same checks run for all places.
  struct Place {
    const char* name;
    std::function<std::string()> reach;  ///< Gives the switch.
  };
  const Place places[] = {
      {"settings",
       [this] { return OpenMenuEntry(*this, "btn_setting"), std::string("SettingNode/autoTag"); }},
      {"start popup",
       [this] {
         // A level's popup opens only if the level is unlocked, so the ones before it are won
         // first.
         WinLevelsBefore(*this, kFirstPicture);
         TapLevel(*this, kFirstPicture);
         waitFor("levelStartTip/autoTagToogle");
         return std::string("autoTagToogle");
       }},
      {"pause panel",
       [this] {
         JumpToLevel(*this, kFirstPicture);
         WaitForBoard(*this);
         tap("btn_pause");
         return std::string("toogle_autoTag");
       }},
  };
  const server::Holdings player{.gold = 100, .bulbs = 3, .rockets = 3};
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    signIn();
    GlobalData::Instance().SaveGuideRocket();
    // Off at the start of each round, so that it can be on at the end only through the last tap.
    GlobalData::Instance().SetIsAutoTag(false);
    setHoldings(player);
    // Opened once, then tapped under three different holdings: no member, a member without bulbs
    // and a member with them. Only the third may turn it on.
    const std::string button = place.reach();
    tap(button);
    EXPECT_EQ(tipText(), Translate(text::kAutoTagIsForVip));
    closeTips();
    // Fields left out are zero, so this member has no bulbs.
    setHoldings({.gold = 100, .vip = true, .rockets = 3});
    tap(button);
    EXPECT_EQ(tipText(), Translate(text::kNoBulbsQuestion));
    closeTips();
    EXPECT_FALSE(GlobalData::Instance().IsAutoTag());
    setHoldings({.gold = 100, .vip = true, .bulbs = 3, .rockets = 3});
    tap(button);
    EXPECT_TRUE(GlobalData::Instance().IsAutoTag());
  }

  // Switched on, it spends nothing of a player who is not a member.
  signIn();
  // The switch is still on from the last place, but the player is no member any more. The level
  // must look at both.
  setHoldings(player);
  const size_t used = received(REQUEST_USE_AUTO_TAG_C2S).size();
  JumpToLevel(*this, kFirstPicture);
  screen = WaitForBoard(*this);
  runFor(1);
  EXPECT_EQ(received(REQUEST_USE_AUTO_TAG_C2S).size(), used);
  EXPECT_EQ(clientHoldings(), player);
}

TEST_F(Tools, APaidRocketFliesOverTheNextMapWhenItsAnswerComesBetweenMaps) {
  play(kFirstSpecial);
  stallNext(REQUEST_USE_AUTO_TAG_C2S);
  tap("rocket");
  confirm();
  // Solved while the rocket's request is held and released at once, so that the answer falls into
  // the change from the first map to the second.
  SolveBoard(*this);
  releaseStalled();
  // Two waits are needed: one for the flight to begin and one for it to end. The second alone
  // would be met before the rocket had started.
  runUntil([this] { return CheckerManager::Instance().curCheckerIndex == 1 && screen->isPlayRocket; });
  runUntil([this] { return !screen->isPlayRocket; });
  EXPECT_FALSE(screen->selectItems.empty()) << "the rocket has filled a line of the second map";
  EXPECT_EQ(CheckerManager::Instance().OwedRockets(), 0);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(Tools, APaidRocketWhoseLevelHasEndedFliesOverTheNextBoard) {
  play(kFirstPicture);
  oweARocket();
  EXPECT_EQ(CheckerManager::Instance().OwedRockets(), 1);
  tap("btnNextLevel");
  runUntil([this] { return screen->levelId == kFirstPicture + 1 && screen->isPlayRocket; });
  runUntil([this] { return !screen->isPlayRocket; });
  EXPECT_FALSE(screen->selectItems.empty());
  EXPECT_EQ(CheckerManager::Instance().OwedRockets(), 0);
  // One of three is gone. The use was paid for on the level before, and the flight here costs
  // nothing more.
  EXPECT_EQ(textOf("rocket"), "2");
}

TEST_F(Tools, ARocketAnsweredAfterThePlayerCameBackToTheLevelFliesOverTheBoardInPlay) {
  play(kFirstPicture);
  stallNext(REQUEST_USE_AUTO_TAG_C2S);
  tap("rocket");
  confirm();
  tap("btn_pause");
  tap("btn_abandon");
  WaitForLevels(*this);
  EnterLevel(*this, kFirstPicture);
  // Coming back makes a new game node, so `screen` has to be taken again. The answer belongs to a
  // request made from the old one and still has to find this board.
  screen = WaitForBoard(*this);
  releaseStalled();
  runUntil([this] { return screen->isPlayRocket; }, 2);
  runUntil([this] { return !screen->isPlayRocket; });
  EXPECT_EQ(solvedLines(), 1);
  EXPECT_EQ(CheckerManager::OwedRockets(), 0);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(Tools, OwedRocketsAreKeptAcrossAQuitAndEachFliesOverALineOfItsOwn) {
  play(kFirstPicture);
  oweARocket();
  tap("btn_collect");
  WaitForLevels(*this);
  // Signing in again stands for a restart, so the debt must have been stored and not only held in
  // memory.
  signIn();
  ASSERT_EQ(CheckerManager::OwedRockets(), 1) << "kept across the quit";
  CheckerManager::AddOwedRockets(UserInfoModel::Instance().UserId(), 1);  // And one more, owed from before.

  JumpToLevel(*this, kFirstPicture + 1);
  screen = WaitForBoard(*this);
  runUntil([this] { return CheckerManager::OwedRockets() == 0 && !screen->isPlayRocket; });
  // Two rockets over the same line would leave one finished line, so two finished lines show that
  // each chose its own.
  EXPECT_EQ(solvedLines(), 2);
}

TEST_F(Tools, ARocketSurvivesAPauseAndFillsItsLine) {
  play(kFirstPicture);
  tap("rocket");
  confirm();
  runUntil([this] { return screen->isPlayRocket; });
  // Some frames into the flight, with the row still untouched.
  step(16);
  screenshot("play_rocket", 0);
  // Called directly, as a second rocket may not start while one is flying.
  screen->ClickRocket();
  EXPECT_EQ(tipText(), Translate(text::kRocketInFlight));
  closeTips();
  screen->Pause();
  // Two seconds would be ample for the flight to end if it ran on under the pause, but the row
  // stays empty until Continue.
  runFor(2);
  EXPECT_EQ(shown(0), ".....");
  screen->Continue();
  runUntil([this] { return !screen->isPlayRocket; });
  EXPECT_TRUE(isRowSolved(0)) << shown(0);
  EXPECT_FALSE(screen->gridItems.at("0_0")->data->isClick);
  EXPECT_EQ(textOf("rocket"), "2");
}

TEST_F(Tools, ARebuildEndsTheRocketAndTheReset) {
  play(kFirstSpecial);
  tap("rocket");
  confirm();
  runUntil([this] { return screen->isPlayRocket; });
  // A reset is begun and the board rebuilt at once, both while the rocket is in flight, so that
  // two unfinished effects still refer to the old board.
  CheckerManager::Instance().ResetChecker(screen->gridItems);
  CheckerManager::Instance().GetNextMap(Bind(screen, &GameNode::InitChecker), nullptr);
  step();
  tapAt(cell(4, 4));
  runFor(2);
  EXPECT_FALSE(screen->isPlayRocket);
  EXPECT_FALSE(isShown("rocket_L") || isShown("rocket_R"));
  // Only the tap on the new board counts. A rocket still at work would have added cells, and a
  // reset still running could have cleared this one.
  EXPECT_EQ(screen->selectItems.size(), 1u);
}

TEST_F(Tools, TheFirstRocketIsFree) {
  // Does without play(), which marks the rocket guide as seen; here the guide has to appear.
  signIn();
  JumpToLevel(*this, kFirstPicture);
  screen = WaitForBoard(*this);
  screenshot("play_guide_rocket");
  tap("guide_btn_rocket");
  runUntil([this] { return isRowSolved(0); });
  EXPECT_FALSE(isShown("rocketGuide"));
  EXPECT_TRUE(GlobalData::Instance().GetGuideRocket());
  // The guide's rocket fills its line without asking the server, so no use is recorded there.
  EXPECT_THAT(received(REQUEST_USE_AUTO_TAG_C2S), testing::IsEmpty());
}

TEST_F(Tools, AreBoughtWithExactlyEnoughGoldAndOtherwiseTheStoreOpens) {
  play(kFirstPicture);
  // Chosen to fall one short: a bulb costs 100, which leaves 19, and a rocket costs 20. The second
  // purchase therefore opens the store, and with 20 in hand it goes through and leaves 0.
  setHoldings({.gold = 119});
  // No balance can be -1, so this stands for no announcement yet.
  int64_t announced = -1;
  UserInfoModel::Instance().usergoldChange += Bind(this, [&announced](int64_t gold) { announced = gold; });
  tap("autoTag");
  EXPECT_EQ(tipText(), Translate(text::kBulbOffer, 100));
  EXPECT_TRUE(isBoardShown());
  confirm();
  runUntil([this] { return textOf("autoTag") == "1"; });
  EXPECT_EQ(announced, 19);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  closeTips();

  tap("rocket");
  confirm();
  waitFor("GoldStoreNode");
  EXPECT_TRUE(screen->isPause);
  runFor(0.5);
  back();
  WaitForBoard(*this);

  setHoldings({.gold = 20});
  tap("rocket");
  confirm();
  runUntil([this] { return textOf("rocket") == "1"; });
  EXPECT_EQ(announced, 0);
}

TEST_F(Tools, AProfileAskedForBeforeAToolWasUsedCannotGiveItBack) {
  play(kFirstPicture);
  // The profile is read on the server while three bulbs are left, and its answer is kept until one
  // has been used. Taken at its word, it would put the count back to 3.
  holdReplyToNext(protocol::REQUEST_USER_INFO_C2S);
  MessageProcessor::SendHttpMessage(protocol::REQUEST_USER_INFO_C2S);
  runUntil([this] { return traffic().StalledCount() > 0; });
  tap("autoTag");
  confirm();
  waitFor("tipImg");
  std::vector<int> shown;
  UserInfoModel::Instance().userAutoTagChange += Bind(this, [&](int count) { shown.push_back(count); });
  releaseStalled();
  runFor(0.5);
  // The handler writes to a local list, so it is taken off before that list goes.
  UserInfoModel::Instance().userAutoTagChange.Remove(this);
  // Should the late profile announce a count at all, it has to be 2. An empty list passes as well.
  EXPECT_THAT(shown, testing::Each(2));
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(Tools, CountsComeRightWhenAnAnswerIsLost) {
  play(kFirstPicture);
  // With no bulbs in hand the first tap buys one and the second uses it, so one button serves both
  // rounds: gold goes from 200 to 100 and bulbs from 0 to 1 and back to 0.
  setHoldings({.gold = 200});
  const protocol::ProtoId lost[] = {protocol::REQUEST_BUY_SKU_C2S, REQUEST_USE_AUTO_TAG_C2S};
  for (const protocol::ProtoId id : lost) {
    SCOPED_TRACE(protocol::NameOf(id));
    const server::Holdings before = server().GetHoldings();
    traffic().CutNext(id);
    tap("autoTag");
    confirm();
    // Both sides agree before anything has happened, so the server's holdings must first have
    // changed. Only then does agreement show that the client has caught up.
    runUntil([&] { return server().GetHoldings() != before && clientHoldings() == server().GetHoldings(); });
    closeTips();
    WaitForBoard(*this);
  }
  EXPECT_EQ(clientHoldings(), (server::Holdings{.gold = 100}));
}

// A tool that the server spent though its answer never arrived readable still does its work; one that the
// server never heard of is neither spent nor used.
TEST_F(Tools, AToolSpentWhoseAnswerWasLostStillDoesItsWork) {
  // `spoil` is a plain function pointer, so the lambdas in the table cannot capture and are handed
  // the traffic instead. `isServed` tells whether the server spent the tool before the answer was
  // spoilt.
  struct Mishap {
    const char* name;
    void (*spoil)(server::Traffic&);
    bool isServed;
  };
  const Mishap mishaps[] = {
      {"cut", [](server::Traffic& traffic) { traffic.CutNext(REQUEST_USE_AUTO_TAG_C2S); }, true},
      {"garbled", [](server::Traffic& traffic) { traffic.GarbleNext(REQUEST_USE_AUTO_TAG_C2S); }, true},
      {"unavailable", [](server::Traffic& traffic) { traffic.FailNext(503, REQUEST_USE_AUTO_TAG_C2S); },
       false},
  };
  for (const char* tool : {"autoTag", "rocket"}) {
    for (const Mishap& mishap : mishaps) {
      SCOPED_TRACE(fmt::format("{}, {}", tool, mishap.name));
      play(kFirstPicture);
      setHoldings({.gold = 100, .bulbs = 3, .rockets = 3});
      mishap.spoil(traffic());
      tap(tool);
      confirm();
      runFor(3);
      closeTips();
      WaitForBoard(*this);
      // The bulb passes this at once; a rocket may still be flying, and its line is finished only
      // when it lands.
      runUntil([this] { return !screen->isPlayRocket; });
      EXPECT_EQ(clientHoldings(), server().GetHoldings());
      EXPECT_EQ(textOf(tool), mishap.isServed ? "2" : "3");
      // The string_view makes this a comparison of the text. Two plain char pointers would be
      // compared by address.
      const bool isUsed = tool == std::string_view("autoTag") ? isShown("tipImg") : solvedLines() == 1;
      EXPECT_EQ(isUsed, mishap.isServed);
      EXPECT_EQ(CheckerManager::OwedRockets(), 0);
      // A garbled reply is the one case here that must also report an error; the function pointer
      // tells it from the others.
      if (mishap.spoil == mishaps[1].spoil) EXPECT_THAT(takeErrors(), testing::Not(testing::IsEmpty()));
    }
  }
}

// The read-back after a tool's lost answer tells whether the server spent it. While a purchase is under way,
// it could not tell what the purchase did from what the tool did, so it waits for the purchase's end; one
// whose own answer is lost is asked for again.
TEST_F(Tools, AToolWhoseAnswerWasLostDoesItsWorkOnceAReadBackAfterItIsAnswered) {
  for (const bool isPurchaseUnderWay : {true, false}) {
    SCOPED_TRACE(isPurchaseUnderWay ? "a purchase under way" : "the read-back lost");
    play(kFirstPicture);
    // Without bulbs, tapping autoTag becomes a purchase, while the rockets in hand can be used
    // straight away.
    setHoldings({.gold = 200, .rockets = 3});
    if (isPurchaseUnderWay) {
      holdReplyToNext(protocol::REQUEST_BUY_SKU_C2S);
      tap("autoTag");
      confirm();
      // The reply is held, so the server has sold the bulb already and the client does not know it
      // yet.
      runUntil([this] { return traffic().StalledCount() > 0; });
    } else {
      traffic().CutNext(protocol::REQUEST_USER_INFO_C2S);
    }
    traffic().CutNext(REQUEST_USE_AUTO_TAG_C2S);
    tap("rocket");
    confirm();
    runFor(3);
    closeTips();
    // Three seconds on, it is still open in both cases whether the rocket was spent, so none may
    // have flown.
    EXPECT_EQ(solvedLines(), 0);
    if (isPurchaseUnderWay) releaseStalled();
    runUntil([this] { return solvedLines() == 1 && !screen->isPlayRocket; });
    EXPECT_EQ(clientHoldings(), server().GetHoldings());
    // One of three, so neither the lost answer nor the repeated read-back has charged for a second
    // rocket.
    EXPECT_EQ(textOf("rocket"), "2");
  }
}

}  // namespace
