// The real play screen at 15 x 15. Budgets: 5 ms to build the board, 1 ms for a frame while dragging.
// The Window benchmarks draw in a real window (under xvfb-run, say) and count the processor time of every
// thread, the driver's own included: the whole frame as a player pays for it, upload, drawing and swap.

#include <cstdlib>
#include <thread>

#include <benchmark/benchmark.h>

#include "account/global_data.h"
#include "app/eternal_game_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "framework/common_bundles.h"
#include "framework/template_loader.h"
#include "platform/desktop/desktop_host.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/game_node.h"
#include "support/temporary_folder.h"
#include "world/level_manager.h"

namespace {

using engine::Input;
namespace input = engine::input;

constexpr int kSide = 15;
constexpr int kLargeLevel = 4032;
constexpr int kSettlingFrames = 30;

/// The screen of a large level by itself, with the light bulb on, and without the rest of the app or a
/// server.
struct Stage {
  explicit Stage(bool inWindow = false) : running({.dataFolder = folder.path(), .headless = !inWindow}) {
    DesktopHost::Install();
    EternalGameObject::ConnectPlayHooks();
    CommonBundles::Current().LoadNecessaryBundle();
    GlobalData::Instance().Init();
    LevelManager& levels = LevelManager::Instance();
    levels.curCountry = CountryEnum::XILA;
    levels.curlevelData = levels.CurLevels().at(kLargeLevel);
    CheckerManager& manager = CheckerManager::Instance();
    if (!manager.Init() || manager.CurCheckerRow() != kSide) throw std::runtime_error("no 15 x 15 level");
    manager.isUseAutoTag = true;

    screen = engine::AddToScene(ScreenTemplate::Load("UIResources/Node/GameNormal").tree)->Get<GameNode>();
    screen->Init();
    screen->Open();
    screen->GameInit();
    Settle();
  }

  void Settle() {
    for (int frame = 0; frame < kSettlingFrames; ++frame) running.Step();
  }

  /// Row by row, there and back.
  Vec2 PointOf(int step) const {
    const int row = step / kSide, column = row % 2 == 0 ? step % kSide : kSide - 1 - step % kSide;
    return screen->gridItems.nth(row * kSide + column)->second->rect().worldBounds().center();
  }

  TemporaryFolder folder;
  engine::Engine running;
  Ref<GameNode> screen;
};

/// A window needs a display.
bool CanRun(benchmark::State& state, bool inWindow) {
  if (!inWindow || std::getenv("DISPLAY")) return true;
  state.SkipWithError("a real window needs a display: run it under xvfb-run");
  return false;
}

/// Takes the last board down, builds the next, and runs its first frame.
void BuildBoard(benchmark::State& state) {
  if (!CanRun(state, state.range(0) != 0)) return;
  Stage stage(state.range(0) != 0);
  for (auto _ : state) {
    stage.screen->InitChecker();
    stage.running.Step();
    benchmark::DoNotOptimize(Screen::BuildDrawList().commands.size());
  }
}
BENCHMARK(BuildBoard)->Name("BuildBoard")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildBoard)
    ->Name("Window/BusyBoard")
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

/// The pointer enters another cell in every frame. It fills the whole board, erases it, and so on.
void FrameWhileDragging(benchmark::State& state) {
  if (!CanRun(state, state.range(0) != 0)) return;
  Stage stage(state.range(0) != 0);
  int step = 0;
  size_t mostFilled = 0;
  for (auto _ : state) {
    if (step == 0) Input::Post(input::Press{0, false});
    Input::Post(input::Move{stage.PointOf(step)});
    if (step == 0) Input::Post(input::Press{0, true});
    stage.running.Step();
    if (state.range(0) == 0) benchmark::DoNotOptimize(Screen::BuildDrawList().commands.size());
    step = (step + 1) % (kSide * kSide);
    mostFilled = std::max(mostFilled, stage.screen->selectItems.size());
  }
  if (mostFilled == 0) state.SkipWithError("the drag marked nothing");
}
BENCHMARK(FrameWhileDragging)->Name("FrameWhileDragging")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWhileDragging)
    ->Name("Window/Drag")
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

/// Frames of a board that nobody touches, at their pace: its clock and star bar move now and then.
void StillBoard(benchmark::State& state) {
  const bool inWindow = state.range(0) != 0;
  if (!CanRun(state, inWindow)) return;
  Stage stage(inWindow);
  for (auto _ : state) {
    stage.running.Step();
    if (inWindow) std::this_thread::sleep_for(std::chrono::duration<double>(engine::Clock::kFrameSeconds));
  }
}
BENCHMARK(StillBoard)->Name("StillBoard")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(StillBoard)
    ->Name("Window/StillBoard")
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
