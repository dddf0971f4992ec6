// One map as a board in play. It owns its cells and its clues, which point at each other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "puzzle/rules/checker_tip_data.h"
#include "puzzle/rules/grid_item_data.h"
#include "puzzle/rules/level_map.h"

namespace puzzle {

/// The most legal lines that the clues of one map may have between them: 16 MB of masks.
inline constexpr uint64_t kMaxLegalLines = 2'000'000;

class CheckerData : public std::enable_shared_from_this<CheckerData> {
 public:
  /// An unmarked board. With `isUseAutoTag`, each clue that decides a cell by itself starts with its bulb
  /// lit. Throws `MapError` for a map with too many legal lines.
  CheckerData(std::string mapId, const LevelMap& map, bool isUseAutoTag = false);
  CheckerData(const CheckerData&) = delete;
  CheckerData& operator=(const CheckerData&) = delete;

  GridItemData& GridAt(int r, int c) { return gridDatas[r * col + c]; }
  CheckerTipData& RowTip(int r) { return tipDatas[r == 0 ? 0 : col + r]; }
  CheckerTipData& ColumnTip(int c) { return tipDatas[1 + c]; }

  /// A handle on one of this board's cells or clues that keeps the whole board alive, for a view that may
  /// outlast the level. The board must be held by a `shared_ptr`.
  template <class Record>
  std::shared_ptr<Record> Share(Record& record) {
    return {shared_from_this(), &record};
  }

  /// Whether every clue has its right mark. Such a board wins even where it differs from the stored solution.
  bool IsComplete() const;

  /// The zoom at which the play screen draws a board of this size.
  float GetScale() const;

  const std::string id;
  const int row;
  const int col;
  const int answerCount;  ///< The number of solution cells.
  /// The first row's clue, the columns' clues, then the other rows'. Ties between clues go by this order.
  std::vector<CheckerTipData> tipDatas;
  std::vector<GridItemData> gridDatas;  ///< Row by row.

 private:
  void CreateTips();
  void CreateGrids(const LevelMap& map);
  void ListLegalLines();
};

/// Gives the text of a map id, or an empty text if there is none.
using MapSource = std::function<std::string(const std::string& mapId)>;

/// The boards of a level, in playing order: all of them, or a `MapError`.
std::vector<std::shared_ptr<CheckerData>> LoadMaps(std::span<const std::string> mapIds,
                                                   const MapSource& source, bool isUseAutoTag);

}  // namespace puzzle
