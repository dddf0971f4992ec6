// What a frame and a copy cost in the engine, before any drawing.

#include <benchmark/benchmark.h>

#include "support/packed_assets.h"

namespace {

std::string Repeated(std::string_view xml, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += xml;
  return all;
}

/// 225 sliced cells and 300 glyphs, with one cell changing.
void BusyFrame(benchmark::State& state) {
  // Declared first, so that it is destroyed last, after the assets and the screen.
  engine::Engine running({.headless = true});
  PackedAssets assets;
  // The 30 texts of ten digits make the 300 glyphs. The cells come first, so children 0 to 224 are
  // all images.
  const Ref<SceneObject> screen =
      assets.Build(R"(<GridLayout name="board" at="fill" cellSize="60" spacing="4" columns="15">)" +
                   Repeated(R"(<Image name="cell" sprite="sliced"/>)", 225) +
                   Repeated(R"(<Text name="clue" font="NumFont" fontSize="12" text="1234567890"/>)", 30) +
                   "</GridLayout>");
  size_t drawCalls = 0;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // Since 225 is odd, a cell gets the other alpha on its next turn: cell 1 is set to 1 in frame
    // 1 and to 0.5 in frame 226.
    screen->child(frame % 225)->Get<Image>()->SetAlpha(frame % 2 ? 1 : 0.5f);
    running.Step();
    drawCalls = Screen::BuildDrawList().commands.size();
  }
  state.counters["drawCalls"] = static_cast<double>(drawCalls);
}
BENCHMARK(BusyFrame)->Unit(benchmark::kMillisecond);

void CopyAThousandObjects(benchmark::State& state) {
  engine::Engine running({.headless = true});
  PackedAssets assets;
  // A row is a Toggle with four children, so 250 rows make 1,250 objects, and the list is one
  // more.
  const Ref<SceneObject> original = assets.Build(R"(<Object name="list">)" +
                                                 Repeated(R"(
        <Toggle name="row" onView="mark"><Image sprite="sliced"/>
          <Image name="mark"/><Text name="label" font="NumFont" text="A row"/><Image name="icon"/>
        </Toggle>)",
                                                          250) +
                                                 "</Object>");
  for (auto _ : state) {
    const Ref<SceneObject> copy = Instantiate(*original);
    // Taking the copy down and running a frame are left out of the time, but done in every pass so
    // that copies do not pile up.
    state.PauseTiming();
    copy->DestroyNow();
    running.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(CopyAThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
