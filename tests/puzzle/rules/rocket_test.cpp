/*
 * Marks a board, asks GetRocket for the line it would pick and compares the clue id. The cases are
 * arranged so that a line favoured by a later strategy is present when an earlier one has to win.
 */
#include "puzzle/rules/rocket.h"

#include <gmock/gmock.h>

#include "puzzle/rules/boards.h"

namespace puzzle {
namespace {

TEST(Rocket, ChoosesByItsThreeStrategiesInTurn) {
  const Picture solution = {"####", "#...", "#...", "#...", "#..."};
  struct Case {
    const char* why;
    Picture marks;
    const char* target;
  };
  // In the fourth case row 1 has one wrong mark of four, but column 4 has two of five and wins. In
  // the sixth a single open cell ties row 1 with column 4, and the row wins by its place in the
  // order.
  const Case cases[] = {
      {"the longest open line, the first of its equals", {"....", "....", "....", "....", "...."}, "0_1"},
      {"three quarters open comes before all wrong", {"xxxx", "#xxx", "#...", "#xxx", "#xxx"}, "3_0"},
      {"a quarter wrong comes before half open", {"##..", "#xxx", "#xxx", "##xx", "#xxx"}, "4_0"},
      {"the most wrong marks", {"###x", "#xxx", "#xxx", "#xx#", "#xxx"}, "0_4"},
      {"the most open cells", {"###.", "#xxx", "#..x", "#xxx", "#xxx"}, "3_0"},
      {"the first row comes before the columns", {"###.", "#xxx", "#xxx", "#xxx", "#xxx"}, "1_0"},
      {"nothing to do", {"####", "#xxx", "#xxx", "#xxx", "#xxx"}, "none"}};
  for (const auto& [why, marks, target] : cases) {
    CheckerData board("", MapOf(solution));
    Play(board, marks);
    const CheckerTipData* chosen = GetRocket(board.tipDatas);
    EXPECT_EQ(chosen ? chosen->id : "none", target) << why;
  }
}

// Three of five cells are open, 0.6 against three quarters, and one of five is wrong, 0.2 against
// a quarter; -1 means the line does not qualify.
TEST(Rocket, ALineJustUnderAThresholdDoesNotQualify) {
  CheckerData board("", MapOf({"#####"}));
  Play(board, {"#x..."});
  EXPECT_EQ(CheckUserOption4_3(board.RowTip(0).grids), -1);
  EXPECT_EQ(CheckUserFailed4_1(board.RowTip(0).grids), -1);
}

}  // namespace
}  // namespace puzzle
