// Which line a rocket fills in: the one where it helps the player most.
#pragma once

#include <span>

#include "puzzle/rules/checker_tip_data.h"

namespace puzzle {

/// The target of the first of the three strategies that has one; null if none has.
CheckerTipData* GetRocket(std::span<CheckerTipData> tips);

// Each strategy gives the first clue with the best score above 0, or null.

/// A line that the player has hardly begun.
CheckerTipData* Rocket1(std::span<CheckerTipData> tips);
/// A line that has gone badly wrong.
CheckerTipData* Rocket2(std::span<CheckerTipData> tips);
/// Any line with something left to mark.
CheckerTipData* Rocket3(std::span<CheckerTipData> tips);

/// The number of unmarked cells if they are three quarters of the line or more, else -1.
int CheckUserOption4_3(Grids grids);
/// The number of wrong marks if they are a quarter of the line or more, else -1.
int CheckUserFailed4_1(Grids grids);
/// The number of unmarked cells.
int CheckUserNoOption(Grids grids);

}  // namespace puzzle
