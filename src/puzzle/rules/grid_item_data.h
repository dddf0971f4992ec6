// One cell of a board: whether it belongs to the picture, and how the player has marked it.
#pragma once

#include <array>
#include <string>

namespace puzzle {

struct CheckerTipData;

/// A place on the board: `x` is the row and `y` the column, both from 0.
struct Dim {
  int x = 0;
  int y = 0;

  bool operator==(const Dim&) const = default;
};

struct GridItemData {
  std::string id;         ///< "4_3" for row 4, column 3.
  bool isPrefab = false;  ///< The cell belongs to the solution.
  bool isFill = false;
  bool isClick =
      false;  ///< The player has marked it at some time. Neither a rocket nor a reset changes this.
  bool isCross = false;  ///< Never set together with `isFill`.
  Dim dim;
  std::array<CheckerTipData*, 2> tips{};  ///< Its row's clue, then its column's. The board owns them.

  bool IsUnmarked() const { return !isFill && !isCross; }
  bool IsWrong() const { return isPrefab ? isCross : isFill; }

  /// A stroke of the fill pen.
  void ToggleFill() { Mark(!isFill, false); }
  /// A stroke of the cross pen.
  void ToggleCross() { Mark(false, !isCross); }
  /// What a rocket leaves behind.
  void MarkAsSolution() { Mark(isPrefab, !isPrefab); }
  void ClearMarks() { Mark(false, false); }

 private:
  void Mark(bool fill, bool cross) {
    isFill = fill;
    isCross = cross;
  }
};

}  // namespace puzzle
