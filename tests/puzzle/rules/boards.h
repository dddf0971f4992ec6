// Lines and boards written as pictures: '#' is filled, 'x' crossed, '.' neither.
#pragma once

#include <string_view>
#include <vector>

#include "puzzle/rules/checker_data.h"

namespace puzzle {

using Picture = std::vector<std::string_view>;

inline Line LineOf(std::string_view cells) {
  Line line = 0;
  for (size_t position = 0; position < cells.size(); ++position)
    line |= Line{cells[position] == '#'} << position;
  return line;
}

inline LevelMap MapOf(const Picture& picture) {
  LevelMap map{.col = static_cast<int>(picture.front().size())};
  for (const std::string_view row : picture) map.rows.push_back(LineOf(row));
  return map;
}

/// Marks the cells as a player with the bulb on would.
inline void Play(CheckerData& board, const Picture& marks) {
  for (GridItemData& grid : board.gridDatas) {
    const char mark = marks[grid.dim.x][grid.dim.y];
    grid.isFill = mark == '#';
    grid.isCross = mark == 'x';
    grid.isClick |= mark != '.';
  }
  for (CheckerTipData& tip : board.tipDatas) tip.Refresh(true);
}

}  // namespace puzzle
