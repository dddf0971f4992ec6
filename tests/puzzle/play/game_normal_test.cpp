/*
 * Plays ordinary levels through their screens and compares three things: what the player sees,
 * what the client holds and what the server holds and was asked for. Tests begin with play(),
 * which signs in, opens a level and leaves its node in `screen`; SolveBoard wins it, which sends
 * the settlement and brings up "completeTip". A network fault must be set before the action that
 * sends the request it is meant for. stallNext holds a request back before the server has heard
 * it, holdReplyToNext holds only the answer, and releaseStalled lets both go on. Requests are
 * counted against a number taken earlier in the same test.
 */
#include "puzzle/play/game_normal.h"

#include "account/user_info_model.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "net/message_processor.h"
#include "net/request.h"
#include "platform/desktop/simulated_advert.h"
#include "puzzle/play/play_test.h"
#include "support/travel.h"
#include "text/world.h"
#include "util/app_hooks.h"
#include "world/level_manager.h"

namespace {

using protocol::REPORT_GAME_SETTLE_C2S;

struct NormalLevel : PlayTest {
  Ref<GameNormal> normal() const { return screen.As<GameNormal>(); }
  // Reads the newest settlement, so the server must have received one before this is called.
  protocol::ReportGameSettle_C2S lastSettlement() {
    return received(REPORT_GAME_SETTLE_C2S).back().reportgamesettle();
  }

  /// Lets game time pass, a second a frame.
  void wait(int seconds) {
    // At sixty times the speed, a frame of a sixtieth of a second counts as a full second, so the
    // number of seconds is also the number of frames to step. The scale is global: left at 60, it
    // would rush whatever the test does next.
    Clock::SetTimeScale(60);
    step(seconds);
    Clock::SetTimeScale(1);
  }
  /// A member's rest reminder falls due while `point` is held down.
  void holdUntilTheRestReminder(Vec2 point) {
    UserInfoModel::Instance().SetIsVip(true);
    // The timer has two seconds left and the wait below takes three, so the reminder comes in the
    // middle of the wait, whatever interval the player had.
    screen->clockTime->ResetTimer(true, 2);
    press(point);
    wait(3);
    // Let go only after the reminder is up, so that the pause, and not the release, is what ends
    // the press.
    release();
    EXPECT_EQ(tipText(), Translate(text::kRestReminder));
  }
};

TEST_F(NormalLevel, IsSettledOnceAndRewardedAndLeadsToTheNext) {
  play(kFirstPicture);
  screenshot("play_first_picture");
  screen->data->isNewUnlock = true;
  const size_t settledBefore = received(REPORT_GAME_SETTLE_C2S).size();
  const int64_t goldBefore = clientHoldings().gold;

  SolveBoard(*this);
  // SolveBoard has won the level already. Checking again must not settle a second time, which the
  // count of settledBefore + 1 below would show.
  screen->CheckComplete();
  for (const char* button : {"rocket", "autoTag", "btnReset", "btn_pause"}) tap(button);
  EXPECT_EQ(tipText(), "") << "a solved board takes no tool";
  screenshot("play_solved", 0);
  waitFor("completeTip");
  screenshot("play_reward_early", 1);
  screenshot("play_reward", 3);
  EXPECT_EQ(received(REPORT_GAME_SETTLE_C2S).size(), settledBefore + 1);
  EXPECT_EQ(lastSettlement().star(), 3);
  EXPECT_TRUE(isShown("animYinZhang") && isShown("animObj"));
  const int gold = screen->data->threeStarGold;
  EXPECT_EQ(textOf("rewardedGoldText"), std::to_string(gold));

  // Scripted before the tap, as the advert runs its course as soon as it is asked for.
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::CompleteAtOnce);
  tap("btn_ad");
  waitFor("lookAdResultTip");
  screenshot("play_video_reward");
  tap("lookAdResultTip/btnOk");
  runFor(1.5);
  EXPECT_FALSE(isShown("btn_ad"));
  EXPECT_EQ(textOf("rewardedGoldText"), std::to_string(gold + screen->data->adRewarded));
  // Two checks on purpose: this one against the sum worked out here, win and video together, and
  // the next against the server's own record, so that gold added on the client alone would be
  // noticed.
  EXPECT_EQ(clientHoldings().gold, goldBefore + gold + screen->data->adRewarded);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());

  // Holds the first tap's request open, so that the second tap surely arrives while the first is
  // still being worked on.
  stallNext(protocol::REQUEST_GAME_LEVEL_STATUS_C2S);
  const size_t starts = received(protocol::REQUEST_START_GAME_C2S).size();
  // The second tap finds the spinner, which keeps it from the button.
  const Vec2 next = reach("btnNextLevel");
  tapAt(next);
  tapAt(next);
  releaseStalled();
  // The next level is played on the same node, so `screen` stays valid while its data, level id
  // and timer change. The timer must have started over: below one second, it carries nothing of
  // the level before.
  EXPECT_EQ(WaitForBoard(*this), screen);
  EXPECT_LT(screen->timer->currentTime, 1);
  runFor(1);
  EXPECT_EQ(received(protocol::REQUEST_START_GAME_C2S).size(), starts + 1) << "a double tap starts one level";
  EXPECT_EQ(screen->levelId, kFirstPicture + 1);
  EXPECT_FALSE(isShown("completeTip"));
}

TEST_F(NormalLevel, StarsGoWithPlayingTimeAndNotWithPauses) {
  play(kFirstPicture);
  // A reference into the screen's data, so the star count read below is the current one and no
  // snapshot.
  const LevelData& level = *screen->data;
  // Stops two seconds short of the three-star limit, which leaves room for the frames that the
  // taps take.
  wait(level.threeStarTime - 2);
  tap("btn_pause");
  screenshot("play_pause");
  EXPECT_FALSE(isBoardShown());
  // Long enough to cost stars if the pause counted. After going on there are still three.
  wait(level.oneStarTime);
  tap("toogle_music");
  tap("btn_countinue");
  WaitForBoard(*this);
  EXPECT_EQ(level.curStarCount, 3);
  EXPECT_TRUE(GlobalData::Instance().IsBgm() && screen->bgmAudio->isPlaying());

  // Two seconds were left to the limit, so three more of play pass it by one and the first star
  // goes.
  wait(3);
  EXPECT_EQ(level.curStarCount, 2);
  wait(level.oneStarTime);
  SolveBoard(*this);
  waitFor("completeTip");
  screenshot("play_reward_one_star", 3);
  EXPECT_EQ(lastSettlement().star(), 1);
  // Play adds up to (threeStarTime - 2) + 3 + oneStarTime, and the paused wait is left out. With
  // limits of 100 and 300 that is 98 + 3 + 300 = 401, within the 400 to 404 accepted here;
  // counting the pause would give about 700.
  EXPECT_NEAR(lastSettlement().playtime(), level.threeStarTime + level.oneStarTime + 2, 2);
  // Both are shown after a win with three stars, and neither after a win with one.
  EXPECT_FALSE(isShown("animYinZhang") || isShown("animObj"));
}

TEST_F(NormalLevel, TheServerIsAskedForTheNextLevelOnlyOnceTheSettlementIsAnsweredAndLeavingKeepsItsGold) {
  play(kFirstPicture);
  // Set before the board is solved, since solving is what sends the settlement. The server does
  // not know of the win until releaseStalled.
  stallNext(REPORT_GAME_SETTLE_C2S);
  SolveBoard(*this);
  const Vec2 next = reach("btnNextLevel");
  tapAt(next);
  runFor(1);
  // Asked before the server has heard of the win, it would say that the next level is still locked.
  EXPECT_THAT(received(protocol::REQUEST_GAME_LEVEL_STATUS_C2S), testing::IsEmpty());
  // Counted while the settlement is still held, when no start of the next level can have gone out.
  // One more is then all that the two taps may cause.
  const size_t starts = received(protocol::REQUEST_START_GAME_C2S).size();
  tapAt(next);  // Once more, and impatiently, through the spinner.
  releaseStalled();
  WaitForBoard(*this);
  ASSERT_EQ(screen->levelId, kFirstPicture + 1);
  // Gives a start caused by the second tap time to show itself, as a further request or as a
  // skipped level.
  runFor(1);
  EXPECT_EQ(received(protocol::REQUEST_START_GAME_C2S).size(), starts + 1);
  EXPECT_EQ(screen->levelId, kFirstPicture + 1);

  const int64_t goldBefore = clientHoldings().gold;
  stallNext(REPORT_GAME_SETTLE_C2S);
  SolveBoard(*this);
  tap("btn_collect");
  // `screen` turns empty when its node is gone, which is how these tests see that a level has been
  // left.
  runUntil([this] { return !screen; });
  // Answered only after the screen has gone, so the gold has to be credited without it.
  releaseStalled();
  runUntil([&] { return clientHoldings().gold > goldBefore; });
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(NormalLevel, AVideoRewardThatComesAfterThePlayerWentOnIsStillCredited) {
  play(kFirstPicture);
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::CompleteAtOnce);
  // The order matters: the first exit leads to another board, which the second round plays, while
  // btn_collect leaves the game screen and so has to come last.
  for (const std::string exit : {"btnNextLevel", "btn_collect"}) {
    // Kept apart from the screen, whose data is replaced when the next level starts. The reward
    // belongs to the level whose video was watched.
    const LevelDataPtr watched = screen->data;
    watched->isNewUnlock = true;
    SolveBoard(*this);
    waitFor("completeTip");
    runFor(1);
    // Taken after the win itself has been paid, so that the rise measured below is the video's
    // alone.
    const int64_t goldBefore = clientHoldings().gold;
    // The reports that the network makes of the video share the id, and may come first.
    for (int held = 0; held < 4; ++held) stallNext(protocol::REPORT_ADVERT_RECORD_C2S);
    tap("btn_ad");
    runFor(0.5);
    // If the reward had come already, leaving now would prove nothing about a late one, so the
    // test stops here.
    ASSERT_FALSE(watched->isLookedAd);
    tap(exit);
    // Both arms of the conditional must have type void, as runUntil's has; hence the cast, which
    // drops the board that WaitForBoard returns.
    exit == "btn_collect" ? runUntil([this] { return !screen; }) : void(WaitForBoard(*this));

    // Up to four reports were to be held and fewer may have come. What is left over must not catch
    // the reports of the next round.
    traffic().ClearFaults();
    setWaitForWeb(true);
    runFor(1);
    // The gold comes quietly: no result tip may cover the board or the level list that the player
    // has moved on to.
    EXPECT_FALSE(isShown("lookAdResultTip")) << exit;
    EXPECT_EQ(clientHoldings().gold, goldBefore + watched->adRewarded) << exit;
    EXPECT_EQ(clientHoldings(), server().GetHoldings()) << exit;
  }
  EXPECT_FALSE(screen);
}

// A refused settlement pays nothing, neither on the panel nor in the holdings, and both ways out
// of the panel still answer: the one with a notice, the other by leaving.
TEST_F(NormalLevel, FailedRequestsGrantNothingAndLeaveThePanelUsable) {
  play(kFirstPicture);
  const server::Holdings before = clientHoldings();
  // Refused, and not lost: it is not kept.
  traffic().FailNext(protocol::ERROR_NORMAL, REPORT_GAME_SETTLE_C2S);
  SolveBoard(*this);
  waitFor("completeTip");
  runFor(1);
  EXPECT_THAT(tipText(), testing::Not(testing::IsEmpty()));
  closeTips();
  EXPECT_EQ(textOf("rewardedGoldText"), "0");
  EXPECT_EQ(clientHoldings(), before);

  const size_t starts = received(protocol::REQUEST_START_GAME_C2S).size();
  tap("btnNextLevel");  // The server never heard of the win, so the next level is still locked.
  runFor(1);
  EXPECT_EQ(tipText(), Translate(text::kLevelLocked));
  closeTips();
  // The refusal comes from the level's status, before a start is sent, so the number of starts has
  // not moved.
  EXPECT_EQ(received(protocol::REQUEST_START_GAME_C2S).size(), starts);
  tap("btn_collect");
  WaitForLevels(*this);
}

// A win whose settlement got no answer is kept, told of, and counted once when the server hears it: when it
// is back, at the next start, or before the next level is asked for.
TEST_F(NormalLevel, AWinWhoseSettlementIsLostIsKeptAndCountsOnce) {
  // In the first two cases the server is down and never hears of the win. In the last two it
  // settles the win and only the answer fails to arrive, so sending it again must not pay twice.
  enum class Loss { ServerStopped, ServerStoppedUntilTheNextStart, AnswerCut, AnswerHeldTooLong };
  for (const Loss loss : {Loss::ServerStopped, Loss::ServerStoppedUntilTheNextStart, Loss::AnswerCut,
                          Loss::AnswerHeldTooLong}) {
    SCOPED_TRACE(fmt::underlying(loss));
    play(kFirstPicture);
    const server::Holdings before = server().GetHoldings();
    const int gold = screen->data->threeStarGold;
    // True where the server has settled although the client cannot know it.
    const bool isServed = loss == Loss::AnswerCut || loss == Loss::AnswerHeldTooLong;
    if (loss == Loss::AnswerCut) traffic().CutNext(REPORT_GAME_SETTLE_C2S);
    if (loss == Loss::AnswerHeldTooLong) holdReplyToNext(REPORT_GAME_SETTLE_C2S);
    if (!isServed) stopServer();
    SolveBoard(*this);
    waitFor("completeTip");
    // The limit is long because a held answer ends only with the request's time-out, and the
    // notice comes after that.
    runUntil([this] { return tipText() == Translate(text::kResultSavedLater); }, 35);
    // Nothing is shown as earned until the server's answer is in, even where it has paid already.
    EXPECT_EQ(textOf("rewardedGoldText"), "0");
    closeTips();

    if (loss == Loss::ServerStopped) {
      startServer();
      // No tap is needed here: once the server is back, the kept win is sent by itself and the
      // notice names the gold.
      runUntil([&] { return tipText() == Translate(text::kResultSavedWithGold, gold); }, 12);
    } else if (loss == Loss::ServerStoppedUntilTheNextStart) {
      startServer();
      signIn();
    } else {
      // The late answer is let go before the win is sent again, so that the client meets both.
      if (loss == Loss::AnswerHeldTooLong) releaseStalled();
      closeTips();
      // Sent again, it is refused as settled already: that is no error, and it has been saved.
      std::vector<std::string> errors;
      // Records each text shown through this hook and still shows it, so that the player's view
      // stays the same while the test learns whether an error was reported.
      AppHooks::Current().openSimpleTip = Bind(this, [&errors](const std::string& text) {
        errors.push_back(text);
        tips::Notice(text);
      });
      tap("btnNextLevel");
      runUntil([this] { return !tipText().empty(); });
      // Put back before `errors` goes out of scope, as the replacement holds a reference to it.
      AppHooks::Current().openSimpleTip = &tips::Notice;
      EXPECT_EQ(tipText(), Translate(text::kResultSaved));
      EXPECT_THAT(errors, testing::IsEmpty());
      if (loss == Loss::AnswerCut) screenshot("result_saved_earlier");
      WaitForBoard(*this);
      EXPECT_EQ(screen->levelId, kFirstPicture + 1) << "the next level opens";
    }
    runFor(1);
    closeTips();
    // Once and not twice: with 100 held and a win worth 20, all four ways must end at 120 and none
    // at 140.
    EXPECT_EQ(server().GetHoldings().gold, before.gold + gold);
    EXPECT_EQ(clientHoldings(), server().GetHoldings());

    const size_t settled = received(REPORT_GAME_SETTLE_C2S).size();
    signIn();
    // Time enough for a kept win to be sent again, had it not been struck off after its answer.
    runFor(11);
    EXPECT_EQ(received(REPORT_GAME_SETTLE_C2S).size(), settled) << "nothing is left to send";
    EXPECT_EQ(clientHoldings().gold, before.gold + gold);
    EnterCountry(*this);
    EXPECT_TRUE(GlobalData::Instance().LevelsOf(CountryEnum::MOXIGE).at(kFirstPicture)->isPass);
    setHoldings(before);
  }
}

TEST_F(NormalLevel, ASettlementOvertakenByAProfileCountsItsGoldOnce) {
  play(kFirstPicture);
  holdReplyToNext(REPORT_GAME_SETTLE_C2S);
  SolveBoard(*this);
  waitFor("completeTip");
  // A held reply means that the server has settled. Asking for the profile any earlier could bring
  // one without the gold.
  runUntil([this] { return traffic().StalledCount() > 0; });
  // The profile, asked for after the server settled, already holds the gold.
  MessageProcessor::SendHttpMessage(protocol::REQUEST_USER_INFO_C2S);
  runUntil([this] { return clientHoldings() == server().GetHoldings(); });
  // The late answer reports gold that the profile has brought already. Adding it again would take
  // a player with 100 and a win of 20 to 140, where the server has 120.
  releaseStalled();
  runFor(1);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

// Whatever holds the next level up shows the spinner, and a next area that is locked offers itself for sale.
TEST_F(NormalLevel, TheNextLevelButtonIsNeverSilent) {
  play(kFirstPicture);
  for (const protocol::ProtoId held : {REPORT_GAME_SETTLE_C2S, protocol::REQUEST_GAME_LEVEL_STATUS_C2S,
                                       protocol::REQUEST_COUNTRY_PAGE_DATA_C2S}) {
    SCOPED_TRACE(protocol::NameOf(held));
    // Each round ends on the next level, so the first picture is opened anew.
    JumpToLevel(*this, kFirstPicture);
    screen = WaitForBoard(*this);
    // The settlement leaves when the board is solved and has to be stalled before that. The other
    // two are stalled once the panel is up, so that the request caught is the one the button
    // makes.
    if (held == REPORT_GAME_SETTLE_C2S) stallNext(held);
    SolveBoard(*this);
    waitFor("completeTip");
    if (held != REPORT_GAME_SETTLE_C2S) stallNext(held);
    tap("btnNextLevel");
    runUntil([this] { return isShown("LoadingPnl/main"); }, 2);
    releaseStalled();
    screen = WaitForBoard(*this);
    EXPECT_EQ(screen->levelId, kFirstPicture + 1);
    EXPECT_FALSE(isShown("LoadingPnl"));
  }

  const GlobalData& data = GlobalData::Instance();
  LevelDataPtr lastOfFirstArea;
  // Later matches replace earlier ones, which leaves the last normal level of block 1, the one
  // whose successor lies in the second area.
  for (const LevelDataPtr& level : data.LevelsOf(CountryEnum::MOXIGE).records()) {
    if (level->blockId == 1 && level->levelType == LevelType::NORMAL) lastOfFirstArea = level;
  }
  JumpToLevel(*this, lastOfFirstArea->levelId);
  screen = WaitForBoard(*this);
  SolveBoard(*this);
  waitFor("completeTip");
  runFor(1);
  tap("btnNextLevel");
  runFor(2);
  EXPECT_TRUE(isShown("LevelNode/pages/第2区/btnUnlock")) << "the offer of the locked area";
  screenshot("next_area_offer");
}

// The settlement's wait and the status's come one after the other, each up to a request's time-out.
TEST_F(NormalLevel, TheNextLevelsSpinnerStaysAsLongAsItWaitsAndItsEndIsTold) {
  play(kFirstPicture);
  stallNext(REPORT_GAME_SETTLE_C2S);
  SolveBoard(*this);
  waitFor("completeTip");
  // With the settlement held as well, the button has two waits before it, and the spinner must not
  // vanish between them.
  stallNext(protocol::REQUEST_GAME_LEVEL_STATUS_C2S);
  tap("btnNextLevel");
  // Looks every five seconds and stops short of two time-outs. Were the time-out 15 s, it would
  // look at 5, 10, 15, 20 and 25.
  for (int waited = 5; waited < 2 * Request::kTimeoutSeconds; waited += 5) {
    runFor(5);
    EXPECT_TRUE(isShown("LoadingPnl/main")) << "after " << waited << " s";
  }
  runUntil([this] { return !isShown("LoadingPnl"); }, 15);
  EXPECT_THAT(tipText(), testing::Not(testing::IsEmpty())) << "the status never came";
  closeTips();
  releaseStalled();
  traffic().ClearFaults();
  tap("btn_collect");
  WaitForLevels(*this);
}

// An unreadable status gets a notice of its own and leaves the button working. Only one reply is
// garbled, so the second tap reads a proper one and goes on.
TEST_F(NormalLevel, ANextLevelWhoseStatusMadeNoSenseSaysSoAndCanBeTriedAgain) {
  play(kFirstPicture);
  SolveBoard(*this);
  waitFor("completeTip");
  runFor(1);
  traffic().GarbleNext(protocol::REQUEST_GAME_LEVEL_STATUS_C2S);
  tap("btnNextLevel");
  runUntil([this] { return !tipText().empty(); });
  EXPECT_EQ(tipText(), Translate(text::kLevelsNotLoaded));
  EXPECT_THAT(takeErrors(), testing::SizeIs(1)) << "the garbled reply";
  closeTips();
  tap("btnNextLevel");
  EXPECT_EQ(WaitForBoard(*this)->levelId, kFirstPicture + 1);
}

TEST_F(NormalLevel, TheFirstLessonCanBeReviewedOverThePausedBoard) {
  play(kFirstPicture);
  const size_t settledBefore = received(REPORT_GAME_SETTLE_C2S).size();
  // Marks three cells of the third row, which must read "###.." after the lesson has been opened
  // over the board.
  dragBetween(cell(2, 0), cell(2, 2));
  tap("btn_pause");
  tap("btn_teach");
  WalkThroughTutorial(*this);
  EXPECT_FALSE(isShown("teachComplete/btnNext"));
  tap("teachComplete/btnLeave");
  // The lesson is opened a second time and left at its first page, since leaving midway has to
  // restore the board as finishing does.
  tap("btn_teach");
  tap("Teach1/btnBack");
  tap("btn_countinue");
  EXPECT_EQ(WaitForBoard(*this), screen);
  EXPECT_EQ(shown(2), "###..");
  EXPECT_EQ(received(REPORT_GAME_SETTLE_C2S).size(), settledBefore);
  // The lesson must not stay behind as the current level, or what follows would count for the
  // wrong one.
  EXPECT_EQ(LevelManager::Instance().curlevelData, screen->data);

  tap("btn_pause");
  tap("btn_abandon");
  runUntil([this] { return !screen; });
  EXPECT_EQ(received(REPORT_GAME_SETTLE_C2S).size(), settledBefore);
}

TEST_F(NormalLevel, TheBackKeyGoesOnFromThePausePanelAndLeavesTheLevelAsGivingUpDoes) {
  play(kFirstPicture);
  size_t settledBefore = received(REPORT_GAME_SETTLE_C2S).size();
  // One mark is enough to tell later that the same board has come back and was not built again.
  tapAt(cell(0, 0));
  tap("btn_pause");
  runFor(1);
  back();
  waitUntilGone("pauseTip");
  EXPECT_EQ(WaitForBoard(*this), screen);
  EXPECT_EQ(shown(0), "#....");

  // Zeroed so that a value above 0 after leaving can only have been written by the leaving itself.
  GlobalData::Instance().CurClockTime = 0;
  back();
  runUntil([this] { return !screen; });
  WaitForLevels(*this);
  EXPECT_GT(GlobalData::Instance().CurClockTime, 0) << "the rest clock carries over";
  EXPECT_EQ(received(REPORT_GAME_SETTLE_C2S).size(), settledBefore);

  // A won level is left only from its panel, which settles it.
  JumpToLevel(*this, kFirstPicture);
  screen = WaitForBoard(*this);
  settledBefore = received(REPORT_GAME_SETTLE_C2S).size();
  SolveBoard(*this);
  // Pressed between the win and its panel, when leaving would lose the settlement. The panel must
  // still come up, and only the next press leaves.
  back();
  waitFor("completeTip");
  EXPECT_TRUE(screen);
  back();
  runUntil([this] { return !screen; });
  WaitForLevels(*this);
  EXPECT_EQ(received(REPORT_GAME_SETTLE_C2S).size(), settledBefore + 1);
}

TEST_F(NormalLevel, BackWhileTheLevelScreenEntersDoesNotReturnToTheAbandonedLevel) {
  play(kFirstPicture);
  tap("btn_pause");
  runFor(1);
  tap("btn_abandon");
  // The level list is on top now, but the game screen is still there: the short moment in which a
  // back key could reach the wrong one.
  runUntil([] { return NodeManager::GetLastNode()->object().name() == "LevelNode"; });
  back();
  runUntil([this] { return !screen; });
  reach("MainNode/btn_menu");
}

TEST_F(NormalLevel, APressThatSolvesTheBoardCountsAlsoWhenAPauseCutsItShort) {
  play(kFirstPicture);
  const std::vector<puzzle::Line> picture = DeducePicture(*screen);
  // The press that follows can finish the board only if the top row has a single filled cell, the
  // third, so this is made sure of first.
  ASSERT_EQ(picture[0], puzzle::CellAt(2));
  for (int row = 0; row < std::ssize(picture); ++row) {
    for (int column = 0; column < 5; ++column) {
      // & binds tighter than &&, so this asks whether the cell is filled and not in the top row.
      // All that remains is the cell at (0, 2).
      if (picture[row] & puzzle::CellAt(column) && row > 0) tapAt(cell(row, column));
    }
  }
  // The last cell is pressed and held until the reminder pauses the game. The win has to wait for
  // the player to go on, and must not be lost.
  holdUntilTheRestReminder(cell(0, 2));
  EXPECT_FALSE(isShown("completeTip"));
  confirm();
  waitFor("completeTip");
}

TEST_F(NormalLevel, TheRestClockStopsOnlyMembersAndCarriesOver) {
  play(kFirstPicture);
  GlobalData& settings = GlobalData::Instance();
  const int interval = settings.CurClockTime;
  // The player is no member yet, so the same two seconds run out without a reminder.
  screen->clockTime->ResetTimer(true, 2);
  wait(3);
  EXPECT_TRUE(isBoardShown());

  holdUntilTheRestReminder(cell(0, 0));
  EXPECT_FALSE(isBoardShown());
  screenshot("play_rest");
  cancel();  // To change the time. A picker closed without a choice goes on as before.
  waitFor("TimeClockTipNode");
  EXPECT_FALSE(isBoardShown());
  tap("btnCancle");
  waitUntilGone("TimeClockTipNode");
  EXPECT_TRUE(isBoardShown());
  // After the reminder the clock starts again from the whole interval, not from the two seconds
  // set above.
  EXPECT_NEAR(screen->clockTime->currentTime, interval, 1);

  screen->clockTime->ResetTimer(true, 2);
  wait(3);
  EXPECT_EQ(tipText(), Translate(text::kRestReminder));
  confirm();
  wait(100);
  SolveBoard(*this);
  // The remaining time is written back when the level is won: from an interval of 1800, 100
  // seconds of play leave about 1700. The tolerance covers the seconds spent on solving.
  EXPECT_NEAR(settings.CurClockTime, interval - 100, 4);

  constexpr int kOff = 2;
  settings.SetCurClockType(kOff);
  tap("btnNextLevel");
  WaitForBoard(*this);
  EXPECT_FALSE(screen->clockTime->isBegin);
}

}  // namespace
