#include "engine/idle_memory.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/clock.h"
#include "support/test_engine.h"

namespace {

using engine::Clock, engine::IdleMemory;

constexpr double kNear = 1e-6;

TEST(IdleMemory, EachScreenGivesBackWhatItFreedASecondAfterItSettledAndAtMostOnceInFiveSeconds) {
  TestEngine app;
  const auto settles = [&](double wait) {
    IdleMemory::NoteDrawing(/*newPictures=*/true);
    EXPECT_NEAR(app.engine().NextWork(), Clock::RealTime() + wait, kNear);
    app.runFor(wait + 0.1);
    EXPECT_EQ(app.engine().NextWork(), INFINITY) << "the memory went back";
  };
  settles(1);
  // The next screen, ten seconds on: its letting go waits for nothing but its own settling.
  app.runFor(10);
  settles(1);
  // One that comes at once after a letting go waits until five seconds have passed since.
  const double lastLetGo = Clock::RealTime() - 0.1;
  IdleMemory::NoteDrawing(/*newPictures=*/true);
  EXPECT_NEAR(app.engine().NextWork(), lastLetGo + 5, 0.02);
}

}  // namespace
