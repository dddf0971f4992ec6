#include "engine/scene/scene.h"
#include "puzzle/play/board_sizes.h"
#include "puzzle/play/play_test.h"
#include "world/level_manager.h"

namespace {

using Board = PlayTest;

TEST(BoardSizes, LeaveASpaceRoundEveryCell) {
  const BoardSizes sizes({5, 10}, Vec2(60), {60, 80}, Vec2(4));
  EXPECT_EQ(sizes.checker, Vec2(316, 636));
  EXPECT_EQ(sizes.checkerBg, Vec2(324, 644));
  EXPECT_EQ(sizes.checkerBoard, Vec2(384, 724));
}

TEST_F(Board, ADragPaintsTowardsTheStateOfThePressedCell) {
  play(kFirstPicture);
  press(cell(0, 1));
  EXPECT_EQ(shown(0), ".#...") << "a mark shows in the frame of its press";
  release();
  tap("btn_lock");
  tapAt(cell(0, 3));
  ASSERT_EQ(shown(0), ".#.x.");

  const struct {
    const char* pen;
    int from, to;
    const char* result;
  } drags[] = {
      {"btn_select", 1, 4, "...#."},  // Erasing fills the crosses on its way.
      {"btn_lock", 4, 1, ".xxxx"},
      {"btn_select", 0, 2, "###xx"},
      {"btn_lock", 4, 2, "##x.."},  // And the other way round.
  };
  for (const auto& drag : drags) {
    tap(drag.pen);
    dragBetween(cell(0, drag.from), cell(0, drag.to), 1);
    EXPECT_EQ(shown(0), drag.result);
    EXPECT_EQ(std::ssize(screen->selectItems), std::ranges::count(shown(0), '#'));
  }

  // The second press comes while the first drag's cells are still being released.
  tap("btn_select");
  dragBetween(cell(1, 0), cell(1, 4), 1);
  dragBetween(cell(1, 4), cell(1, 2), 1);
  EXPECT_EQ(shown(1), "##...");
}

TEST_F(Board, AResetClearsEveryMarkAndRightMark) {
  play(kFirstPicture);
  const puzzle::Line firstRow = DeducePicture(*screen)[0];
  for (int column = 0; column < 5; ++column) {
    if (firstRow & puzzle::CellAt(column)) tapAt(cell(0, column));
  }
  EXPECT_TRUE(isShown("leftTipsSize/1_0/rightImg"));
  const double played = screen->timer->currentTime;
  tap("btnReset");
  EXPECT_EQ(tipText(), Translate(text::kResetBoardQuestion));
  confirm();
  step(25);
  EXPECT_EQ(shown(0), ".....");
  EXPECT_TRUE(screen->selectItems.empty());
  EXPECT_FALSE(isShown("leftTipsSize/1_0/rightImg"));
  // Of the marks only: the play clock, and with it the stars, run on from where they were.
  EXPECT_GT(screen->timer->currentTime, played);
  EXPECT_TRUE(screen->timer->isBegin);
}

TEST_F(Board, AStillBoardIsHardlyEverDrawn) {
  play(1032);
  runFor(1);
  int draws = 0;
  for (int frame = 0; frame < 120; ++frame) {
    engine::Scene::Current().TakeRedraw();
    step();
    draws += engine::Scene::Current().TakeRedraw();
  }
  EXPECT_THAT(draws, testing::AllOf(testing::Ge(2), testing::Le(8))) << "only for the clock and the star bar";
  EXPECT_LE(engine().NextWork(), Clock::RealTime()) << "the star bar moves in every frame";
}

TEST_F(Board, TheLargestBoardsFitInEveryCountry) {
  signIn();
  for (const int levelId : {1032, 2032, 3032, 4032}) {
    JumpToLevel(*this, levelId);
    screen = WaitForBoard(*this);
    const std::vector<puzzle::Line> picture = DeducePicture(*screen);
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < CheckerManager::Instance().CurCheckerCol(); ++column) {
        const bool isFilled = picture[row] & puzzle::CellAt(column);
        isFilled ? screen->option->Btn_OptionSelect() : screen->option->Btn_OptionLock();
        tapAt(cell(row, column));
      }
    }
    screenshot(fmt::format("board_{}", levelId));
    const Rect board = screen->checkerBoard->rect().worldBounds();
    EXPECT_NEAR(board.width(), 990, 0.1);
    EXPECT_NEAR(board.height(), 990, 0.1);
  }
}

TEST_F(Board, ABadMapOpensNothingAndLeavesTheLevelInPlay) {
  play(kFirstPicture);
  tapAt(cell(0, 0));
  const CheckerManager& manager = CheckerManager::Instance();
  const std::string good = manager.curCheckerId;
  // A map that is there but unfit is not said to be missing.
  const std::pair<std::vector<std::string>, const char*> levels[] = {
      {{}, text::kLevelDataMissing},
      {{good, "nowhere"}, text::kLevelDataMissing},
      {{good, good}, text::kLevelDataRefused}};
  for (const auto& [mapIds, message] : levels) {
    LevelManager::Instance().EnterGame(std::make_shared<LevelData>(LevelData{.mapIds = mapIds}));
    EXPECT_EQ(tipText(), Translate(message));
    closeTips();
    EXPECT_EQ(manager.levelData, screen->data);
    EXPECT_EQ(shown(0), "#....");
  }
  SolveBoard(*this);
  waitFor("completeTip");
}

}  // namespace
