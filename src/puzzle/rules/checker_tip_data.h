// The clue of one row or column: whether the player has met it, and whether the light bulb has a hint for it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "puzzle/rules/grid_item_data.h"
#include "puzzle/rules/line.h"

namespace puzzle {

/// Where a clue is drawn: a row's to the left of the board, a column's above it.
enum class CheckerTipArrow : uint8_t { LEFT = 0, UP = 1 };

/// The cells of one line, in line order.
using Grids = std::span<GridItemData* const>;

/// The runs of filled cells along a line.
Runs GetSelectAnswer(Grids grids);

struct CheckerTipData {
  std::string id;  ///< "1_0" for the first row, "0_1" for the first column.
  Dim dim;         ///< (row, 0) or (0, column).
  CheckerTipArrow tipArrow = CheckerTipArrow::LEFT;
  bool isRight = false;              ///< The right mark shows.
  bool isTip = false;                ///< The bulb mark shows.
  Runs answerList;                   ///< The clue itself; empty for an empty line.
  std::vector<GridItemData*> grids;  ///< The board owns them.
  std::vector<Line> allAnswers;      ///< Every legal line, listed once at load.
  Line allFillIndex = 0;             ///< Positions in `grids` that `refreshIndex` found must be filled,
  Line allCrossIndex = 0;            ///< and those that must be empty.

  int Length() const { return static_cast<int>(grids.size()); }

  /// Whether the filled runs are exactly the clue. Crosses count as empty cells.
  bool MatchesClue() const;

  /// Runs the line solver and rewrites `allFillIndex`, `allCrossIndex` and `isTip`. The marks count only once
  /// the player has touched the line, so those that a rocket left while crossing it give nothing away.
  void refreshIndex();

  /// Whether a cell that `refreshIndex` decided still lacks its mark.
  bool CheckAutoTag() const;

  /// Brings `isRight`, and `isTip` while the bulb is on, up to date with the marks.
  void Refresh(bool isUseAutoTag);
};

}  // namespace puzzle
