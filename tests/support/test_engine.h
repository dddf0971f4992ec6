// A headless engine on a folder of its own, for tests. Any error in the log fails the test.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
