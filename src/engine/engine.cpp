#include "engine/engine.h"

#include <thread>

#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/render/screen.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

Engine* current = nullptr;

}  // namespace

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

const char* Engine::Version() { return PELMORA_VERSION; }

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (options_.assetsFolder.empty()) {
    options_.assetsFolder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
  }
  if (!options_.dataFolder.empty()) std::filesystem::create_directories(options_.dataFolder);
  if (options_.headless) Clock::UseManualTime();
  // Made first, so that they outlast every thread that a later service starts.
  Clock::RealTime();
  MainThread::RunPosted();
  Screen::Open(options_.headless);
  current = this;
}

Engine::~Engine() {
  scene_.Clear();
  shared_.reset();
  current = nullptr;
}

void Engine::Step() { Step(!headless()); }

void Engine::Step(bool draw) {
  Clock::BeginFrame();
  if (!headless()) Screen::PumpEvents();
  Guarded("the start of a frame", frameBegins);
  MainThread::RunPosted();
  Input::Dispatch();
  scene_.Update();
  // Whatever was shown during this frame starts before it is first seen.
  scene_.RunStarts();
  UpdateLayout();
  if (draw && scene_.TakeRedraw()) Guarded("drawing", Screen::Present);
  scene_.EndFrame();
  Guarded("the end of a frame", frameEnds);
}

void Engine::Run() {
  using Time = std::chrono::steady_clock;
  constexpr auto kFrame =
      std::chrono::duration_cast<Time::duration>(std::chrono::duration<double>(Clock::kFrameSeconds));
  // A slow display skips drawing, so that logic keeps its pace. A long stall is not made up for.
  constexpr int kMostSkipped = 5;

  for (Time::time_point due = Time::now(); !quitting_; std::this_thread::sleep_until(due)) {
    const int64_t behind = (Time::now() - due) / kFrame;
    for (int i = 0; i < std::min<int64_t>(behind, kMostSkipped) && !quitting_; ++i) Step(false);
    if (!quitting_) Step();
    due += (behind + 1) * kFrame;
  }
}

void Engine::SetFocus(bool hasFocus) {
  if (std::exchange(hasFocus_, hasFocus) == hasFocus) return;
  if (!hasFocus) Input::Post(input::Cancel{});
  scene_.NotifyFocus(hasFocus);
}

}  // namespace engine
