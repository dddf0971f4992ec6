/*
 * Turns a parsed map into a board whose cells and clues point at each other, and loads a level's
 * maps as such boards. Construction goes in a fixed order: clues, cells that enter themselves in
 * their clues, the runs read from the cells' solution flags, the legal lines, and last the first
 * refresh. Both vectors have their full size before any of this starts and must keep it, because
 * the pointers lead straight into them.
 */
#include "puzzle/rules/checker_data.h"

#include <algorithm>
#include <bit>

#include <fmt/format.h>

namespace puzzle {
namespace {

struct Zoom {
  int fromCells;
  float scale;
};
// From large to small, so the first entry that the cell count reaches applies: 10 x 10 = 100 cells
// take 1.1, and 7 x 8 = 56 take 0.98. `GetScale` uses its search result unchecked, which the entry
// for 0 cells allows.
constexpr Zoom kZooms[] = {{81, 1.1f}, {64, 1.04f}, {49, 0.98f}, {36, 0.92f}, {25, 0.86f}, {0, 0.8f}};

std::string MakeId(int first, int second) { return std::to_string(first) + '_' + std::to_string(second); }

int CountCells(const LevelMap& map) {
  int count = 0;
  for (const Line line : map.rows) count += std::popcount(line);
  return count;
}

Line SolutionOf(Grids grids) {
  Line solution = 0;
  for (size_t position = 0; position < grids.size(); ++position) {
    // Widened to `Line` before the shift, since a bool would shift as an int, too narrow for
    // position 63.
    solution |= Line{grids[position]->isPrefab} << position;
  }
  return solution;
}

}  // namespace

CheckerData::CheckerData(std::string mapId, const LevelMap& map, bool isUseAutoTag)
    : id(std::move(mapId)),
      row(static_cast<int>(map.rows.size())),
      col(map.col),
      answerCount(CountCells(map)),
      tipDatas(row + col),
      gridDatas(row * col) {
  CreateTips();
  CreateGrids(map);
  for (CheckerTipData& tip : tipDatas) tip.answerList = RunsOf(SolutionOf(tip.grids));
  ListLegalLines();
  // A line without solution cells has an empty clue, which the unmarked board already meets, so it
  // starts out right.
  for (CheckerTipData& tip : tipDatas) tip.Refresh(isUseAutoTag);
}

// With 3 columns, row 0 takes slot 0, the columns slots 1 to 3, and row 1 slot 4. Clue ids count
// from 1, as 0 stands for the other axis; cell ids count from 0.
void CheckerData::CreateTips() {
  for (int r = 0; r < row; ++r) {
    RowTip(r) = {.id = MakeId(r + 1, 0), .dim = {r, 0}, .tipArrow = CheckerTipArrow::LEFT};
    RowTip(r).grids.reserve(col);
  }
  for (int c = 0; c < col; ++c) {
    ColumnTip(c) = {.id = MakeId(0, c + 1), .dim = {0, c}, .tipArrow = CheckerTipArrow::UP};
    ColumnTip(c).grids.reserve(row);
  }
}

void CheckerData::CreateGrids(const LevelMap& map) {
  for (int r = 0; r < row; ++r) {
    for (int c = 0; c < col; ++c) {
      GridItemData& grid = GridAt(r, c);
      grid.id = MakeId(r, c);
      grid.isPrefab = (map.rows[r] & CellAt(c)) != 0;
      grid.dim = {r, c};
      grid.tips = {&RowTip(r), &ColumnTip(c)};
      // Going row by row appends the cells to rows and columns alike in line order, so an index in
      // `grids` is also the bit position in a `Line`.
      for (CheckerTipData* tip : grid.tips) tip->grids.push_back(&grid);
    }
  }
}

void CheckerData::ListLegalLines() {
  // Count first: a single sparse line of 64 cells has more legal lines than any memory holds.
  uint64_t count = 0;
  // A parsed map has at most 128 lines with fewer than 2^43 ways each, so the sum stays below
  // 2^50.
  for (const CheckerTipData& tip : tipDatas) count += CountAllAnswer(tip.answerList, tip.Length());
  if (count > kMaxLegalLines) {
    throw MapError(fmt::format("its clues have {} legal lines, more than {}", count, kMaxLegalLines));
  }
  for (CheckerTipData& tip : tipDatas) tip.allAnswers = GetAllAnswer(tip.answerList, tip.Length());
}

// Reads the flags as `Refresh` last left them, so both clues of a changed cell need a refresh
// first.
bool CheckerData::IsComplete() const { return std::ranges::all_of(tipDatas, &CheckerTipData::isRight); }

float CheckerData::GetScale() const {
  return std::ranges::find_if(kZooms, [&](Zoom zoom) { return row * col >= zoom.fromCells; })->scale;
}

std::vector<std::shared_ptr<CheckerData>> LoadMaps(std::span<const std::string> mapIds,
                                                   const MapSource& source, bool isUseAutoTag) {
  if (mapIds.empty()) throw MapError("the level has no map", MapError::Kind::Missing);
  std::vector<std::shared_ptr<CheckerData>> boards;
  for (const std::string& mapId : mapIds) {
    try {
      if (std::ranges::count(mapIds, mapId) > 1) throw MapError("the level lists it twice");
      const std::string text = source(mapId);
      if (text.empty()) throw MapError("there is no such map", MapError::Kind::Missing);
      boards.push_back(std::make_shared<CheckerData>(mapId, ParseMap(text), isUseAutoTag));
    } catch (const MapError& error) {
      // Adds the map's id but keeps the kind, so a caller can still tell an absent map from an
      // unfit one. The boards built so far are dropped.
      throw MapError(fmt::format("map \"{}\": {}", mapId, error.what()),
                     error.isMissing() ? MapError::Kind::Missing : MapError::Kind::Refused);
    }
  }
  return boards;
}

}  // namespace puzzle
