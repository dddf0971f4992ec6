#include "pack/levels/map_check.h"

#include <algorithm>

#include "puzzle/rules/board_solver.h"

namespace pack {
namespace {

// A player gets their bearings, marks cells, reads each line that gives way, and searches between passes.
constexpr double kSecondsToBegin = 5;
constexpr double kSecondsPerMark = 0.5;
constexpr double kSecondsPerCellRead = 0.4;

/// The grid takes the way of a packed map, so that the game's own reader judges it.
std::string TextOf(const Grid& grid) { return puzzle::FormatMap(grid.ToMap()); }

std::vector<std::string> MapTextsIn(const fs::path& file) {
  if (file.extension() != ".level") return {ReadFile(file)};
  Mistakes mistakes;
  const Sheet sheet = ReadSheet(file, mistakes);
  if (mistakes.Any()) throw puzzle::MapError(mistakes.Lines().front());
  const bool isLesson = sheet.Field("kind").text == "tutorial";  // its board is a file of its own
  if (sheet.grids.empty() && !isLesson) throw puzzle::MapError("it has no map");
  std::vector<std::string> texts(sheet.grids.size());
  std::ranges::transform(sheet.grids, texts.begin(), TextOf);
  return texts;
}

}  // namespace

int CheckGrid(const Grid& grid, Mistakes& mistakes) {
  try {
    const puzzle::CheckerData board("", puzzle::ParseMap(TextOf(grid)));
    const puzzle::SolveReport report = puzzle::SolveByLines(board);
    std::vector<std::string> cells;
    for (const puzzle::Dim cell : report.undecided)
      cells.push_back(fmt::format("{},{}", cell.x + 1, cell.y + 1));
    if (!cells.empty()) {
      mistakes.Add(grid.where, "the map needs guessing; undecided (row,column from 1): {}",
                   fmt::join(cells, " "));
    }
    const int cellsRead = (report.steps + report.sweeps) * grid.Side();
    return static_cast<int>(kSecondsToBegin + kSecondsPerMark * board.answerCount +
                            kSecondsPerCellRead * cellsRead);
  } catch (const puzzle::MapError& error) {
    mistakes.Add(grid.where, "the game would refuse this map: {}", error.what());
    return 0;
  }
}

std::string JudgeMapFile(const fs::path& file) {
  try {
    bool isFair = true;
    for (const std::string& text : MapTextsIn(file)) {
      isFair &= puzzle::SolveByLines({"", puzzle::ParseMap(text)}).undecided.empty();
    }
    return isFair ? std::string(kMapIsFair) : "needs guessing";
  } catch (const std::runtime_error& error) {
    return fmt::format("invalid: {}", error.what());
  }
}

}  // namespace pack
