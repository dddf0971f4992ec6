/*
 * Plays the tutorial levels through the real screens: a test signs in, jumps to a level, and then
 * taps and drags on the lesson's cells and buttons. Some tests walk the whole lesson and check
 * what is reported to the server, while others skip to one named step and check how it reacts. The
 * lesson is found as the last node, so it has to be on screen before it is asked for.
 */
#include "framework/node_manager.h"
#include "puzzle/play/play_test.h"
#include "puzzle/tutorial/game_teach.h"
#include "support/player.h"
#include "support/travel.h"

namespace {

using protocol::REPORT_GAME_SETTLE_C2S;

Ref<GameTeach> Lesson() { return NodeManager::GetLastNode().As<GameTeach>(); }

struct EveryTutorial : GameTest, testing::WithParamInterface<int> {};

TEST_P(EveryTutorial, CanBeWalkedThroughAndLeadsToTheNextLevel) {
  const int levelId = GetParam();
  signIn();
  JumpToLevel(*this, levelId);
  const Ref<GameTeach> lesson = Lesson();
  // Reports are compared with this earlier count, so the test asks for exactly one more, whatever
  // was sent before the lesson.
  const size_t settledBefore = received(REPORT_GAME_SETTLE_C2S).size();
  ASSERT_EQ(lesson->guideTexts.size(), lesson->tipItems.size());

  WalkThroughTutorial(*this, [&](int step) {
    const std::string name = fmt::format("teach_{}_{:02}", levelId, step);
    screenshot(name, 0.3);
    ExpectMarksClearOfTheNumbers(name);
  });
  screenshot(fmt::format("teach_{}_end", levelId), 0.3);
  ASSERT_EQ(received(REPORT_GAME_SETTLE_C2S).size(), settledBefore + 1);
  const protocol::ReportGameSettle_C2S settled = received(REPORT_GAME_SETTLE_C2S).back().reportgamesettle();
  EXPECT_EQ(settled.playtime(), 1);
  EXPECT_EQ(settled.star(), 3);

  tap("teachComplete/btnNext");
  // The reference turns false once the lesson is gone; the next board is looked for after that.
  runUntil([&] { return !lesson; });
  EXPECT_EQ(WaitForBoard(*this)->levelId, levelId + 1);
}

INSTANTIATE_TEST_SUITE_P(Mexico, EveryTutorial, testing::Values(1001, 1004, 1007, 1010),
                         testing::PrintToStringParamName());

struct Tutorial : GameTest {
  // Moves on with NextTip instead of playing the steps in between. The bounds-checked `at` throws
  // if the index runs past the last step, so a misspelt name can't read beyond the list.
  Ref<BaseTeachTip> skipTo(int levelId, std::string_view name) {
    signIn();
    JumpToLevel(*this, levelId);
    const Ref<GameTeach> lesson = Lesson();
    while (lesson->tipItems.at(lesson->index)->object().name() != name) lesson->NextTip();
    step();
    return lesson->tipItems[lesson->index];
  }

  static Vec2 pointOf(const Ref<TeachGrid>& cell) { return cell->rect().worldBounds().center(); }
};

TEST_F(Tutorial, LeadsANewPlayerFromTheHubToTheFirstPictureAndBack) {
  signIn();
  EnterLevel(*this, 1001);
  back();  // The lesson is left as its own back button leaves it.
  waitUntilGone("Teach1");
  WaitForLevels(*this);
  // The lesson was left unfinished, so the same level has to open again from its start.
  EnterLevel(*this, 1001);
  WalkThroughTutorial(*this);
  tap("teachComplete/btnLeave");
  waitUntilGone("Teach1");
  EnterLevel(*this, 1002);
  SolveBoard(*this);
  tap("btn_collect");
  waitUntilGone("GameNormal");
  WaitForLevels(*this);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(Tutorial, TheNextButtonLeavesAtOnceAndTheNextLevelFollowsTheSettlement) {
  signIn();
  JumpToLevel(*this, 1001);
  const Ref<GameTeach> lesson = Lesson();
  const size_t settledBefore = received(REPORT_GAME_SETTLE_C2S).size();
  // Has to be set before the walk, because the report goes out as the lesson ends, before any
  // button is tapped.
  stallNext(REPORT_GAME_SETTLE_C2S);
  WalkThroughTutorial(*this);
  tap("teachComplete/btnNext");
  runFor(1);
  EXPECT_FALSE(isShown("teachComplete")) << "no wait for the server's answer";
  // The panel has closed by now, but the next level needs the server's answer. The count below
  // shows that tapping early sent no second report.
  releaseStalled();
  runUntil([&] { return !lesson; });
  EXPECT_EQ(WaitForBoard(*this)->levelId, 1002);
  EXPECT_EQ(received(REPORT_GAME_SETTLE_C2S).size(), settledBefore + 1);
}

TEST_F(Tutorial, ADoubleTapOnTheNextButtonLeavesThePensOfTheNextStepAlone) {
  skipTo(1001, "twoNumbers");
  // The position is read once and used for both taps, since the first one already changes the step
  // and the second lands on whatever is there then.
  const Vec2 button = reach("btnGoOn");
  tapAt(button);
  tapAt(button);
  const Ref<BaseTeachTip> next = Lesson()->tipItems.at(Lesson()->index);
  ASSERT_EQ(next->object().name(), "fullRows");
  EXPECT_FALSE(next->option->isOptionSelect || next->option->isOptionLock);
}

TEST_F(Tutorial, TheRightMarkOfThreeOnesKeepsClearOfThem) {
  const Ref<BaseTeachTip> task = skipTo(1004, "threeBlocks");
  tap("pens/btn_select");
  for (const Ref<TeachGrid>& cell : task->grids) tapAt(pointOf(cell));
  step(10);
  screenshot("teach_three_ones_done", 0);
  ExpectMarksClearOfTheNumbers("three ones");
}

TEST_F(Tutorial, AStepWaitsForThePenAndThenForTheRightMarks) {
  const Ref<BaseTeachTip> task = skipTo(1004, "exactFit");
  const auto dragAcross = [&] { dragBetween(pointOf(task->grids.front()), pointOf(task->grids.back())); };
  dragAcross();
  // A drag with no pen chosen leaves no marks and brings up the finger that points at the pens.
  EXPECT_TRUE(task->selectItems.empty());
  EXPECT_TRUE(isShown("penFinger"));
  // Marks made with the wrong pen must not finish the step.
  tap("btn_lock");
  dragAcross();
  EXPECT_FALSE(isShown("btnGoOn"));

  tap("btn_select");
  EXPECT_TRUE(isShown("cellFinger") && !isShown("penFinger"));
  dragAcross();
  EXPECT_TRUE(isShown("btnGoOn") && isShown("sheet/rightImg"));
  tapAt(pointOf(task->grids.front()));
  EXPECT_EQ(task->selectItems.size(), task->grids.size()) << "a step that has ended takes no marks";
}

TEST_F(Tutorial, AGuessDoesNotPassAndADoneStepAdvancesOnce) {
  const Ref<BaseTeachTip> task = skipTo(1010, "longBlock");
  const int index = Lesson()->index;
  EXPECT_TRUE(isShown("hint"));
  // Six cells in one stroke cover too much: the hint goes away, but the step doesn't succeed.
  dragBetween(pointOf(task->grids[0]), pointOf(task->grids[5]));
  EXPECT_FALSE(isShown("hint") || isShown("successAnim"));

  // The taps go on after the step could have succeeded; the index must still rise by one and no
  // more.
  for (int taps = 0; taps < 3; ++taps) tapAt(pointOf(task->grids[0]));
  EXPECT_TRUE(isShown("successAnim"));
  runFor(3);
  EXPECT_EQ(Lesson()->index, index + 1);
}

}  // namespace
