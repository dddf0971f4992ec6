/*
 * Boards are built from JSON text or small pictures, marked through Play, and then asked for their
 * clues, win state and hint bulb. Play refreshes the clues after it sets the marks, so a test that
 * changes cells by hand has to call Refresh before it reads isTip. The LoadMaps tests pass a
 * lambda as the map source, which lets them feed in good and bad texts without files. The last
 * test runs the line solver over whole maps.
 */
#include "puzzle/rules/checker_data.h"

#include <gmock/gmock.h>

#include "puzzle/rules/board_solver.h"
#include "puzzle/rules/boards.h"

namespace puzzle {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

// Row is quoted and Col is a bare number, so both forms have to parse. Each Data entry is
// "row,column" counted from zero; the nine entries are the answerCount below.
constexpr char kExample[] = R"({"PassID":0,"Row":"5","Col":5,"Data":"0,2|1,1|1,3|2,0|2,1|2,3|3,1|3,3|4,3"})";

TEST(CheckerData, BuildsCluesInClueOrderAroundAnUnmarkedBoard) {
  CheckerData board("example", ParseMap(kExample));

  std::vector<std::pair<std::string, Runs>> clues;
  for (const CheckerTipData& tip : board.tipDatas) {
    clues.emplace_back(tip.id, tip.answerList);
    // Column 5 holds no filled cell, so its empty clue is already met before the player marks
    // anything.
    EXPECT_EQ(tip.isRight, tip.id == "0_5");
    EXPECT_FALSE(tip.isTip);
    EXPECT_THAT(GetSelectAnswer(tip.grids), IsEmpty());
  }
  const decltype(clues) expected = {{"1_0", {1}},    {"0_1", {1}}, {"0_2", {3}},    {"0_3", {1}},
                                    {"0_4", {4}},    {"0_5", {}},  {"2_0", {1, 1}}, {"3_0", {2, 1}},
                                    {"4_0", {1, 1}}, {"5_0", {1}}};
  EXPECT_EQ(clues, expected);
  EXPECT_EQ(board.answerCount, 9);

  // Cells are stored row by row: 13 = 2 * 5 + 3 is row 2, column 3. Cell ids count from zero but
  // clue ids from one, hence row clue "3_0" and column clue "0_4". The pointer check shows that a
  // clue refers to the board's own cells, not to copies.
  const GridItemData& grid = board.gridDatas[13];
  EXPECT_EQ(grid.id, "2_3");
  EXPECT_EQ(grid.tips[0]->id, "3_0");
  EXPECT_EQ(grid.tips[1]->id, "0_4");
  EXPECT_EQ(grid.tips[1]->grids[2], &grid);
}

TEST(CheckerData, ZoomsByItsNumberOfCells) {
  // The product decides, not the sides: 4 by 6 is 24 cells, one short of the 25 that give 0.86,
  // and 8 by 10 is 80, one short of the 81 that give 1.1.
  const std::tuple<int, int, float> cases[] = {{4, 6, 0.8f},  {5, 5, 0.86f},  {6, 6, 0.92f},
                                               {7, 7, 0.98f}, {8, 10, 1.04f}, {9, 9, 1.1f}};
  for (const auto& [rows, columns, scale] : cases) {
    EXPECT_EQ(CheckerData("", {columns, std::vector<Line>(rows, 1)}).GetScale(), scale);
  }
}

// Each row and column of the diagonal has the clue 1, so the opposite diagonal meets them all too.
// Filling a third cell makes a run of 2 and loses the win again.
TEST(CheckerData, AnyBoardThatMeetsAllCluesWins) {
  CheckerData board("", MapOf({"#.", ".#"}));
  Play(board, {"x#", ".."});
  EXPECT_FALSE(board.IsComplete());
  Play(board, {"x#", "#."});
  EXPECT_TRUE(board.IsComplete());
  Play(board, {"##", "#."});
  EXPECT_FALSE(board.IsComplete());
}

// A clue of 3 in five cells always covers the middle one, so the bulb is lit until that cell is
// filled. A 1 in three cells decides nothing at first, but once it is placed the other cells must
// be crossed. In the last case no legal line fits the marks, and the bulb stays dark.
TEST(CheckerData, BulbShowsWhileADecidedCellLacksItsMark) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"###..", ".....", true}, {"###..", "..#..", false}, {"#..", "...", false}, {"#..", "#x.", true},
      {"#..", "#xx", false},    {"...", "xx.", true},      {"#..", "##.", false}};
  for (const auto& [solution, marks, isLit] : cases) {
    CheckerData board("", MapOf({solution}), true);
    Play(board, {marks});
    EXPECT_EQ(board.RowTip(0).isTip, isLit) << solution << " marked " << marks;
  }
}

// After the rocket fills the first cell, the two others are decided but unmarked, yet the row
// stays dark. Setting isClick on one cell, without any mark, is enough to light it.
TEST(CheckerData, BulbIgnoresARocketsMarksUntilThePlayerTouchesTheLine) {
  CheckerData board("", MapOf({"#.."}), true);
  EXPECT_TRUE(board.ColumnTip(0).isTip);
  board.GridAt(0, 0).MarkAsSolution();
  board.RowTip(0).Refresh(true);
  EXPECT_FALSE(board.RowTip(0).isTip);
  board.GridAt(0, 2).isClick = true;
  board.RowTip(0).Refresh(true);
  EXPECT_TRUE(board.RowTip(0).isTip);
}

TEST(LoadMaps, GivesBoardsThatTheirCellsKeepAlive) {
  const std::vector<std::string> ids = {"b", "a"};
  auto boards = LoadMaps(ids, [](const std::string&) { return FormatMap(ParseMap(kExample)); }, false);
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0]->id, "b");
  // The shared cell has to hold its whole board: tips[0] is read after the vector has dropped both
  // boards.
  const auto cell = boards[1]->Share(boards[1]->GridAt(2, 0));
  boards.clear();
  EXPECT_THAT(cell->tips[0]->answerList, ElementsAre(2, 1));
}

TEST(LoadMaps, RefusesBadMapsAndSaysWhy) {
  // 4294967298 is 2^32 + 2 and would pass as 2 if it were cut to 32 bits. The last map has sixteen
  // single cells in a row of 64, which leaves 33 spare cells and over three trillion legal lines.
  const std::pair<std::string, const char*> cases[] = {
      {"", "no such map"},
      {"{", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"Col":2,"Data":"0,0"})", "\"Row\" is missing"},
      {R"({"Row":2.5,"Col":2,"Data":"0,0"})", "whole number"},
      {R"({"Row":4294967298,"Col":2,"Data":"0,0"})", "whole number"},
      {R"({"Row":0,"Col":2,"Data":"0,0"})", "from 1 to 64"},
      {R"({"Row":2,"Col":65,"Data":"0,0"})", "from 1 to 64"},
      {R"({"Row":2,"Col":2,"Data":7})", "must be a text"},
      {R"({"Row":2,"Col":2,"Data":""})", "lists no cell"},
      {R"({"Row":2,"Col":2,"Data":"0,0|"})", "not a cell"},
      {R"({"Row":2,"Col":2,"Data":"01"})", "not a cell"},
      {R"({"Row":2,"Col":2,"Data":"0,2"})", "outside"},
      {R"({"Row":2,"Col":2,"Data":"-1,0"})", "outside"},
      {R"({"Row":2,"Col":2,"Data":"1,1|0,0|1,1"})", "1,1 is listed twice"},
      {FormatMap({64, {0x1111'1111'1111'1111}}), "legal lines"}};
  const std::vector<std::string> ids = {"good", "bad"};
  for (const auto& [text, reason] : cases) {
    const MapSource source = [&](const std::string& id) { return id == "bad" ? text : kExample; };
    EXPECT_THAT([&] { LoadMaps(ids, source, false); }, ThrowsMessage<MapError>(HasSubstr(reason))) << text;
    try {
      LoadMaps(ids, source, false);
    } catch (const MapError& error) {
      EXPECT_EQ(error.isMissing(), text.empty()) << "only an absent map is missing: " << text;
    }
  }
}

TEST(LoadMaps, RefusesALevelWithNoMapOrOneMapTwice) {
  const MapSource source = [](const std::string&) { return kExample; };
  EXPECT_THROW(LoadMaps({}, source, false), MapError);
  EXPECT_THROW(LoadMaps(std::vector<std::string>{"a", "b", "a"}, source, false), MapError);
}

TEST(SolveByLines, FinishesAFairMapAndNamesTheCellsOfAGuess) {
  const auto heart = SolveByLines({"", MapOf({".#.#.", "#####", "#####", ".###.", "..#.."})});
  EXPECT_THAT(heart.undecided, IsEmpty());
  EXPECT_GT(heart.sweeps, 1);

  // The rows alone decide nothing here, which must not end the search.
  EXPECT_THAT(SolveByLines({"", MapOf({"#..", "#.."})}).undecided, IsEmpty());

  // Rows 2 and 3 each hold one cell, in column 0 or 2. Swapping them keeps every clue, so these
  // four cells can't be decided by logic.
  EXPECT_THAT(SolveByLines({"", MapOf({"###", "...", "#..", "..#"})}).undecided,
              ElementsAre(Dim{2, 0}, Dim{2, 2}, Dim{3, 0}, Dim{3, 2}));
}

}  // namespace
}  // namespace puzzle
