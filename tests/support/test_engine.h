// A headless engine on a folder of its own, for tests. Any error in the log fails the test.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/prelude.h"
#include "support/temporary_folder.h"

class TestEngine : public Tracked {
 public:
  TestEngine();
  ~TestEngine() override;

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataFolder() const { return folder_.path(); }
  /// Stops the engine and starts a new one on the same data folder.
  void restartEngine();

  void step(int frames = 1);
  void runFor(double seconds);
  /// Steps until `done`. When `seconds` of game time pass first, it throws, which fails the test.
  void runUntil(const std::function<bool()>& done, double seconds = 20);
  /// Turns `frames` frames as the app's own loop does, sleeping through those before the next that has work.
  /// `woke` hears each frame that is stepped, with its number from the first; returns how many were.
  int sleepThrough(int frames, const std::function<void(int frame)>& woke);

  /// Plays `frames` frames from `start` awake, and again from `start` sleeping where nothing is due, and
  /// expects the sleeping run to show what the waking one showed in each frame that it steps, and to sleep
  /// only through frames that show what the frame before them did. `look` reads what a frame shows and what
  /// it has counted; `sameSight` says whether two looks show the same. Returns how many frames it stepped.
  template <class Look>
  int expectSleepMissesNothing(int frames, const std::function<void()>& start,
                               const std::function<Look()>& look,
                               bool (*sameSight)(const Look&, const Look&));

  /// Frames wait for the web requests in flight, or the manual clock would outrun any server. A test that
  /// stalls its server on purpose switches this off.
  void setWaitForWeb(bool wait) { waitForWeb_ = wait; }

  /// The errors and exceptions logged so far. Those that a test takes do not fail it.
  std::vector<std::string> takeErrors();

  /// The installed files, from the next restart on; empty for those of the build.
  std::filesystem::path assetsFolder;

 protected:
  /// Called before each frame, to let work outside the engine catch up with the manual clock.
  virtual void beforeFrame();
  void stopEngine() { engine_.reset(); }

 private:
  TemporaryFolder folder_;
  bool waitForWeb_ = true;
  std::mutex errorsMutex_;
  std::vector<std::string> errors_;
  engine::LogListener listener_;
  std::optional<engine::Engine> engine_;
};

template <class Look>
int TestEngine::expectSleepMissesNothing(int frames, const std::function<void()>& start,
                                         const std::function<Look()>& look,
                                         bool (*sameSight)(const Look&, const Look&)) {
  start();
  std::vector<Look> awake{look()};
  for (int frame = 1; frame <= frames; ++frame) {
    step();
    awake.push_back(look());
  }
  start();
  int shown = 0;
  return sleepThrough(frames, [&](int frame) {
    EXPECT_TRUE(look() == awake[frame]) << "frame " << frame << " differs from its waking twin";
    for (int slept = shown + 1; slept < frame; ++slept)
      EXPECT_TRUE(sameSight(awake[slept], awake[shown]))
          << "what frame " << slept << " showed was slept through";
    shown = frame;
  });
}
