#include "engine/engine.h"

#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "engine/clock.h"
#include "engine/frame_pace.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/render/screen.h"
#include "engine/storage/files.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

Engine* current = nullptr;

void SleepUntil(double realTime) {
  const double seconds = realTime - Clock::RealTime();
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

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
  if (!options_.dataFolder.empty()) {
    std::filesystem::create_directories(options_.dataFolder);
    // Nothing writes yet but another run on the same folder, whose drafts are locked.
    if (const int removed = RemoveDrafts(options_.dataFolder))
      LogWarning(fmt::format("removed {} drafts left half written by a run that was cut short", removed));
  }
  if (options_.headless && !options_.realClock) Clock::UseManualTime();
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

void Engine::Step() { Step(!headless(), std::nullopt); }

void Engine::Step(bool draw, std::optional<double> due) {
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  Clock::BeginFrame(due);
  if (!headless()) Screen::PumpEvents();
  Guarded("the start of a frame", frameBegins);
  MainThread::RunPosted();
  Input::Dispatch();
  scene_.Update();
  // Whatever was shown during this frame starts before it is first seen.
  scene_.RunStarts();
  UpdateLayout();
  if (draw && scene_.TakeRedraw()) {
    Screen::AwaitWindowSize();
    Guarded("drawing", Screen::Present);
  }
  scene_.EndFrame();
  Guarded("the end of a frame", frameEnds);
}

double Engine::NextWork() const {
  if (quitting_ || MainThread::AnyPosted() || Input::AnyWaiting()) return 0;
  if (!headless() && scene_.redrawRequested()) return 0;
  double next = scene_.NextWork();
  if (next > 0) nextWork(next);
  return next;
}

int64_t Engine::SleepUntilWork(double latest) {
  if (!headless()) throw std::logic_error("only the manual clock sleeps at will");
  // Work due at a frame's time is done in that frame's step, which follows the frames slept through.
  const double due = std::min(NextWork(), latest);
  const double frames = std::floor((due - Clock::RealTime()) / Clock::kFrameSeconds + 1e-6) - 1;
  if (frames < 1) return 0;
  const auto slept = static_cast<int64_t>(std::min(frames, 1e9));
  PassIdleFrames(slept);
  return slept;
}

void Engine::Oversleep(int64_t frames) {
  if (!headless()) throw std::logic_error("only the manual clock sleeps at will");
  PassIdleFrames(frames);
}

void Engine::PassIdleFrames(int64_t frames) {
  // Most frames follow the one before without a sleep between, and finding the clocks asks each for its
  // next change.
  if (frames <= 0) return;
  const std::vector<Ref<Component>> clocks = scene_.RunningClocks();
  while (frames > 0) {
    // Each clock counts the frames before the first change of any of them in one step, and all of them
    // hear the frame of that change as they would have awake.
    const int64_t quiet = std::min(frames, Scene::QuietFrames(clocks));
    Clock::SkipIdleFrames(quiet);
    Scene::CountQuietFrames(clocks, quiet);
    frames -= quiet;
    if (frames == 0) return;
    Clock::SkipIdleFrames(1);
    Scene::UpdateClocks(clocks);
    --frames;
  }
}

void Engine::Run() {
  FramePace pace(Clock::RealTime());
  for (bool busy = true; !quitting_;) {
    const FramePace::Due due = pace.Take(Clock::RealTime(), busy);
    PassIdleFrames(due.idle);
    for (int64_t i = due.undrawn; i > 0 && !quitting_; --i)
      Step(false, due.last - static_cast<double>(i) * Clock::kFrameSeconds);
    if (!quitting_) Step(!headless(), due.last);

    // Whatever moves takes a step in every frame; while nothing does, the game sleeps until an event
    // comes or something is due, and counts the frames it slept through as frames that did nothing, but
    // for the clocks' counting. An event, a posted action or a wake is answered at once, by the next frame
    // taken before its time.
    MainThread::BeginSleep();
    const double work = NextWork();
    busy = work <= pace.next();
    Await(std::max(work, pace.next()));
    MainThread::EndSleep();
    // What comes within the frame of one taken early waits for the next.
    SleepUntil(pace.earliest());
  }
}

// Input, a posted action, a wake, an exposure or the end is answered at once. A wake of the window system
// that brings none of them, as the events that SDL keeps to itself do, takes no frame.
void Engine::Await(double until) {
  const bool redrawAsked = scene_.redrawRequested();
  while (!quitting_ && !Input::AnyWaiting() && !MainThread::AnyPosted() && !MainThread::Woken()) {
    const double seconds = until - Clock::RealTime();
    if (seconds <= 0) return;
    if (headless()) {
      MainThread::Sleep(seconds);
      continue;
    }
    Screen::WaitForEvents(seconds);
    if (!redrawAsked && scene_.redrawRequested()) return;
  }
}

void Engine::SetFocus(bool hasFocus) {
  if (std::exchange(hasFocus_, hasFocus) == hasFocus) return;
  if (!hasFocus) Input::Post(input::Cancel{});
  scene_.NotifyFocus(hasFocus);
}

}  // namespace engine
