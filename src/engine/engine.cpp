#include "engine/engine.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/main_thread.h"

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
  Guarded("the start of a frame", frameBegins);
  MainThread::RunPosted();
  scene_.Update();
  scene_.EndFrame();
  Guarded("the end of a frame", frameEnds);
}

void Engine::SetFocus(bool hasFocus) {
  if (std::exchange(hasFocus_, hasFocus) != hasFocus) scene_.NotifyFocus(hasFocus);
}

}  // namespace engine
