#include "engine/frame_pace.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "engine/engine.h"
#include "engine/main_thread.h"
#include "engine/prelude.h"
#include "support/temporary_folder.h"

namespace {

using engine::FramePace;

constexpr double kFrame = Clock::kFrameSeconds;

TEST(FramePace, FramesKeepTheirPlacesOnTheGridHoweverEarlyOrLateTheyComeAndSleptFramesAllCount) {
  struct Turn {
    double now;  ///< In frames from the first frame's time.
    bool busy;
    int64_t idle, undrawn;
    int64_t last;  ///< The place of the frame stepped.
  };
  const Turn turns[] = {
      {0, true, 0, 0, 0},        // the first, on time
      {1.3, true, 0, 0, 1},      // a little late: the next frame keeps its own time
      {2.99, true, 0, 0, 2},     // almost a frame late
      {4.2, false, 1, 0, 4},     // asleep through one frame, woken a little late
      {5.0, true, 0, 0, 5},      // on time again
      {40.7, false, 34, 0, 40},  // a long sleep
      {41.1, true, 0, 0, 41},    // busy from here on
      {44.5, true, 0, 2, 44},    // stalled: the two before are stepped too
      {52.2, true, 0, 5, 52},    // a longer stall: five are, and two are left out
      {52.6, true, 0, 0, 53},    // early, for input: the next, before its time
      {53.1, false, 0, 0, 54},   // early again, a frame after the last's time
  };
  const double start = 7.25;
  FramePace pace(start);
  for (const Turn& turn : turns) {
    const FramePace::Due due = pace.Take(start + turn.now * kFrame, turn.busy);
    EXPECT_EQ(due.idle, turn.idle) << "at " << turn.now;
    EXPECT_EQ(due.undrawn, turn.undrawn) << "at " << turn.now;
    EXPECT_NEAR(due.last, start + static_cast<double>(turn.last) * kFrame, 1e-9) << "at " << turn.now;
    EXPECT_NEAR(pace.next(), due.last + kFrame, 1e-9);
    EXPECT_NEAR(pace.earliest(), due.last, 1e-9) << "a frame may be taken from the last one's time on";
  }
}

/// Shows a change every other frame, counted by a clock of its own or by a routine's wait of game time, and
/// takes a while over each: a wake that counted its sleep from the end of that work would lose it each time.
class SlowChanges : public Component {
 public:
  static constexpr bool kCountsSleptFrames = true;
  static constexpr size_t kChanges = 24;

  bool byRoutine = false;
  /// How far the wall was ahead of game time at each change.
  std::vector<double> lags;

  Routine Changes() {
    for (;;) {
      Change();
      co_yield Wait::Seconds(2 * kFrame);
    }
  }

 protected:
  void Start() override {
    if (byRoutine) StartRoutine(Changes());
  }
  void Update() override {
    if (!byRoutine && ++frames_ % 2 == 0) Change();
  }
  double NextWork() const override { return byRoutine ? INFINITY : Clock::FrameDue(2 - frames_ % 2); }

 private:
  void Change() {
    lags.push_back(Clock::RealTime() - Clock::GameTime());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (lags.size() == kChanges) engine::Engine::Current().Quit();
  }

  int frames_ = 0;
};

TEST(FramePace, GameTimeKeepsTheWallsPaceOnTheRealClockWhileTheAppSleepsBetweenChanges) {
  for (const bool byRoutine : {false, true}) {
    const TemporaryFolder folder;
    engine::Engine running({.dataFolder = folder.path(), .headless = true, .realClock = true});
    const Ref<SlowChanges> changes = SceneObject::Create("changes")->Add<SlowChanges>();
    changes->byRoutine = byRoutine;
    running.Run();
    ASSERT_EQ(changes->lags.size(), SlowChanges::kChanges);
    // A wake that comes late adds to one lag, and is gone by the next; so the least lags of the first half
    // and of the second tell the pace, however loaded the machine. A wake that lost the 5 ms adds them.
    const auto half = changes->lags.begin() + SlowChanges::kChanges / 2;
    const double first = *std::min_element(changes->lags.begin(), half);
    const double second = *std::min_element(half, changes->lags.end());
    EXPECT_NEAR(second, first, kFrame)
        << "game time drifted from the wall by " << (second - first) * 1000 << " ms in "
        << SlowChanges::kChanges / 2 << " wakes, " << (byRoutine ? "for a routine" : "for a clock");
  }
}

/// Has work in every frame, as anything that moves does, and counts the frames that came at their time.
class Mover : public Component {
 public:
  std::atomic<int> framesOnTime = 0;

 protected:
  void Update() override {
    if (Clock::RealTime() >= Clock::FrameDue(0)) ++framesOnTime;
  }
};

TEST(FramePace, WhatAnotherThreadPostsIsAnsweredAtOnceWhileFramesMoveAtTheirPace) {
  const TemporaryFolder folder;
  engine::Engine running({.dataFolder = folder.path(), .headless = true, .realClock = true});
  const Ref<Mover> mover = SceneObject::Create("mover")->Add<Mover>();
  constexpr int kPosts = 20;
  const auto waits = std::make_shared<std::vector<double>>();
  std::jthread poster([&framesOnTime = mover->framesOnTime, waits] {
    for (int post = 0; post < kPosts; ++post) {
      // Just after a frame that came at its time, when the next is a frame away.
      for (const int seen = framesOnTime; framesOnTime == seen;)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine::MainThread::Post(Unowned([waits, posted = Clock::RealTime(), last = post == kPosts - 1] {
        waits->push_back(Clock::RealTime() - posted);
        if (last) engine::Engine::Current().Quit();
      }));
    }
  });
  running.Run();
  ASSERT_EQ(waits->size(), kPosts);
  std::ranges::sort(*waits);
  EXPECT_LT((*waits)[kPosts / 2], kFrame / 2) << "most posts waited for the next frame's time";
}

}  // namespace
