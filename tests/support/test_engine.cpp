/*
 * Turns the engine's frames by hand: the other ways to advance all go through step(), which calls
 * beforeFrame ahead of each frame. Meanwhile the listener gathers logged errors under a mutex,
 * until takeErrors empties the list or the destructor reports what is left.
 */
#include "support/test_engine.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/web/web_request.h"

using engine::LogType;

TestEngine::TestEngine()
    : listener_([this](const engine::LogEntry& entry) {
        if (entry.type == LogType::Log || entry.type == LogType::Warning) return;
        const std::scoped_lock lock(errorsMutex_);
        errors_.push_back(entry.message);
      }) {
  engine::SetConsoleVerbose(std::getenv("PELMORA_VERBOSE") != nullptr);
  restartEngine();
}

TestEngine::~TestEngine() {
  // The engine stops first, so that errors logged while it shuts down are reported too.
  stopEngine();
  for (const std::string& error : takeErrors()) ADD_FAILURE() << "logged: " << error;
}

void TestEngine::restartEngine() {
  stopEngine();
  engine_.emplace(
      engine::EngineOptions{.dataFolder = folder_.path(), .assetsFolder = assetsFolder, .headless = true});
  // Each restart begins the same sequence of random numbers.
  Random::Seed(1);
}

void TestEngine::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    beforeFrame();
    engine_->Step();
  }
}

void TestEngine::runFor(double seconds) {
  step(static_cast<int>(std::lround(seconds / Clock::kFrameSeconds)));
}

void TestEngine::runUntil(const std::function<bool()>& done, double seconds) {
  // `done` is asked before the first step, so a condition that already holds costs no frame.
  for (const double deadline = Clock::RealTime() + seconds; !done(); step()) {
    if (Clock::RealTime() > deadline) throw std::runtime_error("what the test waited for did not happen");
  }
}

int TestEngine::sleepThrough(int frames, const std::function<void(int frame)>& woke) {
  const uint64_t first = Clock::Frame();
  int steps = 0;
  for (; Clock::Frame() < first + frames; ++steps) {
    // Sleeps at most to the end of the span: with first = 100, frames = 10 and the clock at 104,
    // six frames' time.
    engine_->SleepUntilWork(Clock::RealTime() +
                            static_cast<double>(first + frames - Clock::Frame()) * Clock::kFrameSeconds);
    step();
    woke(static_cast<int>(Clock::Frame() - first));
  }
  return steps;
}

std::vector<std::string> TestEngine::takeErrors() {
  const std::scoped_lock lock(errorsMutex_);
  return std::exchange(errors_, {});
}

void TestEngine::beforeFrame() {
  constexpr std::chrono::seconds kPatience(20);
  if (waitForWeb_ && !engine::WebWork::WaitForAll(kPatience)) {
    throw std::runtime_error("a web request hangs; a test that means it calls setWaitForWeb(false)");
  }
}
