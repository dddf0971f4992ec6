// The sizes of a board's parts, before the board is scaled into its box.
#pragma once

#include "engine/geometry.h"

struct BoardSizes {
  /// `count` is columns by rows. `clues` is the width of a row's clue by the height of a column's.
  BoardSizes(engine::Vec2 count, engine::Vec2 cell, engine::Vec2 clues, engine::Vec2 space)
      : gridItems(cell * count),
        checker(gridItems + space * (count - 1.0f)),
        checkerBg(gridItems + space * (count + 1.0f)),
        leftTips(clues.x + space.x, checker.y),
        upTips(checker.x, clues.y + space.y),
        checkerBoard(clues + checkerBg) {}

  engine::Vec2 gridItems;  ///< The cells alone,
  engine::Vec2 checker;    ///< with the spaces between them,
  engine::Vec2 checkerBg;  ///< and with a space all round.
  engine::Vec2 leftTips, upTips;
  engine::Vec2 checkerBoard;
};
