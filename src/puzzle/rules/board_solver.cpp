#include "puzzle/rules/board_solver.h"

namespace puzzle {
namespace {

/// What is known so far. Each cell is held twice, in its row and in its column.
class Knowledge {
 public:
  explicit Knowledge(const CheckerData& board) : rows_(board.row), columns_(board.col) {}

  /// Learns what `tip` gives away now, and says whether that was anything.
  bool LearnFrom(const CheckerTipData& tip) {
    const bool isRow = tip.tipArrow == CheckerTipArrow::LEFT;
    const int index = isRow ? tip.dim.x : tip.dim.y;
    LineMarks& known = (isRow ? rows_ : columns_)[index];
    // The stored solution agrees with all that was ever deduced, so there is always a candidate.
    const LineMarks decided = SolveLine(tip.allAnswers, tip.Length(), known).value();
    if (decided == known) return false;

    known = decided;
    std::vector<LineMarks>& crossing = isRow ? columns_ : rows_;
    for (int position = 0; position < tip.Length(); ++position) {
      if (decided.filled & CellAt(position)) crossing[position].filled |= CellAt(index);
      if (decided.crossed & CellAt(position)) crossing[position].crossed |= CellAt(index);
    }
    return true;
  }

  bool IsDecided(Dim cell) const {
    return ((rows_[cell.x].filled | rows_[cell.x].crossed) & CellAt(cell.y)) != 0;
  }

 private:
  std::vector<LineMarks> rows_;
  std::vector<LineMarks> columns_;
};

}  // namespace

SolveReport SolveByLines(const CheckerData& board) {
  Knowledge knowledge(board);
  SolveReport report;
  // It ends when a pass over the rows and one over the columns have both brought nothing.
  for (int sweep = 1; sweep <= report.sweeps + 2; ++sweep) {
    const auto direction = sweep % 2 == 1 ? CheckerTipArrow::LEFT : CheckerTipArrow::UP;
    for (const CheckerTipData& tip : board.tipDatas) {
      if (tip.tipArrow != direction || !knowledge.LearnFrom(tip)) continue;
      ++report.steps;
      report.sweeps = sweep;
    }
  }
  for (const GridItemData& grid : board.gridDatas) {
    if (!knowledge.IsDecided(grid.dim)) report.undecided.push_back(grid.dim);
  }
  return report;
}

}  // namespace puzzle
