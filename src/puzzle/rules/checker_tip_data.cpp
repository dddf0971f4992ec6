/*
 * Packs the marks of a line into bit masks, bit i for `grids[i]`, and holds them against the clue
 * and its legal lines. `Refresh` settles the right mark first and, with the bulb on, then solves
 * the line and looks for decided cells that lack their mark.
 */
#include "puzzle/rules/checker_tip_data.h"

#include <algorithm>

namespace puzzle {
namespace {

LineMarks MarksOf(Grids grids) {
  LineMarks marks;
  for (size_t position = 0; position < grids.size(); ++position) {
    marks.filled |= Line{grids[position]->isFill} << position;
    marks.crossed |= Line{grids[position]->isCross} << position;
  }
  return marks;
}

}  // namespace

Runs GetSelectAnswer(Grids grids) { return RunsOf(MarksOf(grids).filled); }

bool CheckerTipData::MatchesClue() const { return HasRuns(MarksOf(grids).filled, answerList); }

void CheckerTipData::refreshIndex() {
  const bool isTouched = std::ranges::any_of(grids, &GridItemData::isClick);
  const auto decided = SolveLine(allAnswers, Length(), isTouched ? MarksOf(grids) : LineMarks{});
  // Marks that fit no legal line decide nothing, so the bulb stays dark.
  allFillIndex = decided ? decided->filled : 0;
  allCrossIndex = decided ? decided->crossed : 0;
  if (!decided) isTip = false;
  if ((allFillIndex | allCrossIndex) != 0) isTip = true;
}

bool CheckerTipData::CheckAutoTag() const {
  const LineMarks marks = MarksOf(grids);
  return (allFillIndex & ~marks.filled) != 0 || (allCrossIndex & ~marks.crossed) != 0;
}

void CheckerTipData::Refresh(bool isUseAutoTag) {
  isRight = MatchesClue();
  if (!isUseAutoTag) return;
  refreshIndex();
  // Replaces the value from `refreshIndex`, which is true even when every decided cell already has
  // its mark.
  isTip = CheckAutoTag();
}

}  // namespace puzzle
