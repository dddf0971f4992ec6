// The rules at 15 x 15. Budgets: 0.3 ms to load a map, 3 microseconds for a mark.
#include <random>

#include <benchmark/benchmark.h>

#include "puzzle/rules/checker_data.h"

namespace puzzle {
namespace {

constexpr int kSide = 15;

/// Noise has many short runs, and so far more legal lines than any picture.
LevelMap NoisyMap() {
  std::mt19937 random(1);
  LevelMap map{.col = kSide};
  for (int row = 0; row < kSide; ++row) map.rows.push_back(random() & FirstCells(kSide));
  return map;
}

void LoadMap(benchmark::State& state) {
  const std::string text = FormatMap(NoisyMap());
  for (auto _ : state) {
    CheckerData board("noise", ParseMap(text));
    benchmark::DoNotOptimize(board.tipDatas.data());
  }
}
BENCHMARK(LoadMap)->Unit(benchmark::kMicrosecond);

/// Marks the solution and takes it back, over and over, with the bulb on.
void MarkWithBulb(benchmark::State& state) {
  CheckerData board("noise", NoisyMap());
  size_t next = 0;
  for (auto _ : state) {
    GridItemData& grid = board.gridDatas[next++ % board.gridDatas.size()];
    grid.isClick = true;
    grid.isPrefab ? grid.ToggleFill() : grid.ToggleCross();
    for (CheckerTipData* tip : grid.tips) tip->Refresh(true);
    benchmark::DoNotOptimize(board.IsComplete());
  }
}
BENCHMARK(MarkWithBulb)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace puzzle
