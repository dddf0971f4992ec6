/*
 * Checks the line functions against slow but simple counterparts that try every pattern of a short
 * line. LinesByClue groups the patterns by clue, and SolveCellByCell derives the decided cells
 * from such a group; the tests then compare both with the real listing, counting, matching and
 * solving. Fixed examples cover the order of the listing and lines of the full 64 cells.
 */
#include "puzzle/rules/line.h"

#include <map>

#include <gmock/gmock.h>

#include "puzzle/rules/boards.h"

namespace puzzle {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Every line of `length` cells under its clue, found by walking the cells.
std::map<Runs, std::vector<Line>> LinesByClue(int length) {
  std::map<Runs, std::vector<Line>> lines;
  // Counting up visits each pattern once and leaves each clue's list in ascending order, which the
  // comparison and the binary search further down depend on.
  for (Line line = 0; line < CellAt(length); ++line) {
    Runs runs;
    for (int position = 0; position < length; ++position) {
      if (!(line & CellAt(position))) continue;
      // A run starts at a filled cell with no filled cell before it: "##.#" gives 2, then 1.
      if (position == 0 || !(line & CellAt(position - 1))) runs.push_back(0);
      ++runs.back();
    }
    lines[runs].push_back(line);
  }
  return lines;
}

std::optional<LineMarks> SolveCellByCell(std::vector<Line> lines, int length, LineMarks marks) {
  // Keeps the lines that contain every filled mark and touch no crossed one. If none is left the
  // marks contradict the clue, which nullopt tells apart from "nothing decided".
  std::erase_if(lines, [&](Line line) { return (marks.filled & ~line) || (marks.crossed & line); });
  if (lines.empty()) return std::nullopt;
  LineMarks decided;
  for (int position = 0; position < length; ++position) {
    const auto filled = std::ranges::count_if(lines, [&](Line line) { return (line >> position) & 1; });
    if (filled == std::ssize(lines)) decided.filled |= CellAt(position);
    if (filled == 0) decided.crossed |= CellAt(position);
  }
  return decided;
}

TEST(Line, ListsLegalLinesByTheirGaps) {
  // The clue takes 1 + 1 + 2 cells, so two spare cells are spread over three gaps in six ways,
  // smallest leading gap first. Two 2s need five cells and don't fit in four.
  EXPECT_THAT(GetAllAnswer(Runs{1, 2}, 6), ElementsAre(LineOf("#.##.."), LineOf("#..##."), LineOf("#...##"),
                                                       LineOf(".#.##."), LineOf(".#..##"), LineOf("..#.##")));
  EXPECT_THAT(GetAllAnswer(Runs{2, 2}, 4), IsEmpty());
}

TEST(Line, ListsCountsAndRecognisesExactlyTheLinesOfEveryShortClue) {
  for (int length = 1; length <= 9; ++length) {
    for (const auto& [clue, lines] : LinesByClue(length)) {
      auto listed = GetAllAnswer(clue, length);
      // The listing is ordered by gaps, not by value, so it is sorted before the comparison.
      std::ranges::sort(listed);
      ASSERT_EQ(listed, lines);
      ASSERT_EQ(CountAllAnswer(clue, length), lines.size());
      ASSERT_EQ(RunsOf(lines.back()), clue);
      for (Line line = 0; line < CellAt(length); ++line) {
        ASSERT_EQ(HasRuns(line, clue), std::ranges::binary_search(lines, line));
      }
    }
  }
}

TEST(Line, SolverAgreesWithBruteForceOnEveryClueAndMarking) {
  for (int length = 1; length <= 7; ++length) {
    for (const auto& [clue, lines] : LinesByClue(length)) {
      const auto legal = GetAllAnswer(clue, length);
      for (Line filled = 0; filled < CellAt(length); ++filled) {
        for (Line crossed = 0; crossed < CellAt(length); ++crossed) {
          if (filled & crossed) continue;
          ASSERT_EQ(SolveLine(legal, length, {filled, crossed}),
                    SolveCellByCell(lines, length, {filled, crossed}))
              << testing::PrintToString(clue) << " in " << length << ", marks " << filled << '/' << crossed;
        }
      }
    }
  }
}

TEST(Line, UsesAllSixtyFourBits) {
  EXPECT_THAT(GetAllAnswer(Runs{64}, 64), ElementsAre(~Line{0}));
  EXPECT_THAT(RunsOf(~Line{0}), ElementsAre(64));
  EXPECT_THAT(RunsOf(CellAt(0) | CellAt(63)), ElementsAre(1, 1));
  EXPECT_EQ(SolveLine(GetAllAnswer(Runs{1}, 64), 64, {.filled = CellAt(63)}),
            (LineMarks{CellAt(63), FirstCells(63)}));
  // Eighteen 1s and their 17 separators leave 29 spare cells for 19 gaps: 47 choose 18, far too
  // many to list and too big for 32 bits.
  EXPECT_EQ(CountAllAnswer(Runs(18, 1), 64), 4'568'648'125'690u);
}

}  // namespace
}  // namespace puzzle
