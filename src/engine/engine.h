// The running engine: it owns the scene and all shared state, and turns the frames.
#pragma once

#include <exception>
#include <filesystem>
#include <optional>

#include "engine/callback.h"
#include "engine/geometry.h"
#include "engine/scene/scene.h"
#include "engine/shared.h"

namespace engine {

struct EngineOptions {
  /// The app's own writable folder. It is made if need be.
  std::filesystem::path dataFolder;
  /// The files shipped with the app. By default, "assets" beside the program's folder.
  std::filesystem::path assetsFolder;
  /// No window, no sound device and a manual clock; frames are drawn only for captures.
  bool headless = false;
  /// With `headless`, the clock runs on real time all the same, for tests of the frames' pace.
  bool realClock = false;
};

class Engine {
 public:
  static Engine& Current();
  /// The program's own version, three numbers joined by dots.
  static const char* Version();

  explicit Engine(EngineOptions options);
  ~Engine();

  const std::filesystem::path& dataFolder() const { return options_.dataFolder; }
  const std::filesystem::path& assetsFolder() const { return options_.assetsFolder; }
  bool headless() const { return options_.headless; }

  /// One frame.
  void Step();
  /// Turns frames at their pace until something quits.
  void Run();
  /// Ends `Run` once this frame is over.
  void Quit() { quitting_ = true; }
  /// Ends the run with `failure` at the start of the next frame, where `Step` throws it.
  void Fail(std::exception_ptr failure) { failure_ = std::move(failure); }
  bool quitting() const { return quitting_; }

  /// Whether the app is in front, as a phone's app is when it is not in the background. A window has it
  /// unless it is minimized or hidden.
  bool hasFocus() const { return hasFocus_; }
  void SetFocus(bool hasFocus);

  /// For services outside the scene: before anything else in a frame, and after everything else.
  Event<> frameBegins, frameEnds;
  /// For services outside the scene: each lowers the time to when it next has work (see `NextWork`).
  Event<double&> nextWork;

  /// When a frame next has work that no input, posted action or `MainThread::Wake` brings on: a
  /// `Clock::RealTime`, at most now when that is the next frame, or infinity. `Run` sleeps until then.
  double NextWork() const;
  /// With the manual clock, sleeps as `Run` does, though not past `latest`: the frames before the next that
  /// has work go by as `Run` passes them. Returns how many went by.
  int64_t SleepUntilWork(double latest);
  /// With the manual clock, sleeps through `frames` frames whatever is due in them, as a late wake does.
  void Oversleep(int64_t frames);

 private:
  /// A frame that was due at `due` on the grid that `Run` keeps; one stepped otherwise keeps none.
  void Step(bool draw, std::optional<double> due);
  /// Counts `frames` that had nothing to do as though they had run, and delivers them to the running clocks.
  void PassIdleFrames(int64_t frames);
  /// Sleeps until the time `until`, unless something comes to answer before then.
  void Await(double until);

  EngineOptions options_;
  Scene scene_;
  std::optional<SharedStorage> shared_{std::in_place};
  std::exception_ptr failure_;
  bool quitting_ = false;
  bool hasFocus_ = true;
};

}  // namespace engine
