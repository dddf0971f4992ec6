// Solves a whole board as a player who never guesses would: one line at a time, for as long as any gives way.
#pragma once

#include <vector>

#include "puzzle/rules/checker_data.h"

namespace puzzle {

struct SolveReport {
  /// The cells that line logic leaves open, row by row. With none, the map has exactly one solution.
  std::vector<Dim> undecided;
  /// Looks at a line that decided a cell.
  int steps = 0;
  /// Passes over all rows, or over all columns, up to the last that decided a cell.
  int sweeps = 0;
};

/// Works from the clues alone; the marks on `board` play no part.
SolveReport SolveByLines(const CheckerData& board);

}  // namespace puzzle
