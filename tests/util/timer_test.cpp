/*
 * Drives a timer of three seconds through simulated frames and checks its label, its count of ends
 * and its timed actions. The first tests run frame by frame; the last three compare that with an
 * engine that sleeps between changes, which must show the same things at the same frames. The sign
 * of refreshSpace sets the direction, negative for down, and its size the step of the displayed
 * text.
 */
#include "util/timer.h"

#include <gmock/gmock.h>

#include "support/test_engine.h"

// Members are initialized in the order they are declared: the object must exist before the label
// and the timer are put on it. The timer's callback adds to ends, and unless isOnce is set the
// timer starts over after an end.
class TimerTest : public testing::Test, public TestEngine {
 protected:
  Ref<SceneObject> object = SceneObject::Create("clock");
  Ref<Text> label = object->Add<Text>();
  int ends = 0;
  Ref<Timer> timer = Timer::CreateTimer(object, 3, TimeFormat::SS, -1, false, Bind(this, [this] { ++ends; }));
};

TEST_F(TimerTest, CountsDownPausesAndStartsAgain) {
  timer->timeTxtFormat = "{0} s";
  timer->StartTime();
  runFor(1.5);
  timer->PauseTime();
  // Starting a paused timer changes nothing: the text still comes from the 1.5 s that were left.
  timer->StartTime(9);
  runFor(5);
  EXPECT_EQ(label->text(), "02 s");
  timer->ContinueTime();
  // In all 3.1 s have run, so the timer has ended once and is 0.1 s into its next round.
  runFor(1.6);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(label->text(), "03 s");
}

TEST_F(TimerTest, ATimedActionFiresOnceThoughNoFrameFallsOnItsInstant) {
  int fired = 0;
  timer->refreshSpace = 1;
  timer->isOnce = true;
  // The instant lies between two frames, so the action must fire on the first frame past it, not
  // on an exact match.
  timer->InsertActionFromTime(1.005, Bind(this, [&fired] { ++fired; }));
  timer->StartTime();
  runFor(0.9);
  EXPECT_EQ(fired, 0);
  runFor(9);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(label->text(), "03");
}

TEST_F(TimerTest, ADayLongCountdownKeepsTime) {
  timer->ResetTimer(true, 86400);
  runFor(10);
  // In single precision, values near 86400 are 1/128 s apart, so subtracting the time of each
  // frame would drift.
  EXPECT_NEAR(timer->currentTime, 86390, 0.02);
}

TEST_F(TimerTest, AClockCountsDownThroughEverySecondAndReadsZeroOnlyAtItsEnd) {
  timer->timeFormat = TimeFormat::MMSS;
  timer->isOnce = true;
  timer->StartTime();
  // The readings are taken halfway between changes. Counting down rounds up: 2.5 s left reads
  // 00:03 and 0.5 s reads 00:01, so zero appears only at the end.
  runFor(0.5);
  for (const char* reading : {"00:03", "00:02", "00:01", "00:00"}) {
    EXPECT_EQ(label->text(), reading);
    EXPECT_EQ(ends == 1, label->text() == "00:00");
    runFor(1);
  }
}

TEST_F(TimerTest, Formats) {
  // Counting up rounds to the nearest second instead: 3725.4 gives 05 and 9.6 gives 10. Without an
  // hours field the minutes run past 59.
  timer->refreshSpace = 1;
  EXPECT_EQ(timer->GetTimerText(3725.4, TimeFormat::HHMMSS), "01:02:05");
  EXPECT_EQ(timer->GetTimerText(3725, TimeFormat::MMSS), "62:05");
  EXPECT_EQ(timer->GetTimerText(9.6, TimeFormat::SS), "10");
  EXPECT_EQ(timer->GetTimerText(7, TimeFormat::S), "7");
}

TEST_F(TimerTest, LetsTheAppSleepUntilItsTextChangesOrAnActionIsDueAndCountsTheFramesItSleptThrough) {
  struct Look {
    double time;
    std::string text;
    int fired, ends;
    bool operator==(const Look&) const = default;
  };
  int fired = 0;
  const auto look = [&] { return Look{timer->currentTime, label->text(), fired, ends}; };
  // Leaves out the time, which changes in all frames while the timer runs; only what can be seen
  // or heard counts as a reason to wake.
  const auto sameSight = [](const Look& a, const Look& b) {
    return a.text == b.text && a.fired == b.fired && a.ends == b.ends;
  };
  // Down by whole seconds, and up by half seconds; each ends and starts again within the frames.
  for (const double refreshSpace : {-1.0, 0.5}) {
    const auto start = [&] {
      fired = ends = 0;
      timer->refreshSpace = refreshSpace;
      timer->InsertActionFromTime(1.27, Bind(this, [&fired] { ++fired; }));
      timer->ResetTimer(true, 3);
    };
    // 400 frames are about 6.7 s, which hold two full rounds of 3 s and so two ends and two
    // actions.
    const int steps = expectSleepMissesNothing<Look>(400, start, look, sameSight);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(fired, 2);
    EXPECT_LT(steps, 400 / 5) << "the app woke in most frames, counting by " << refreshSpace;
  }
  timer->PauseTime();
  // A paused timer asks for no further frame.
  EXPECT_EQ(engine().NextWork(), INFINITY);
}

TEST_F(TimerTest, ASlowClockWakesTheAppOnlyToShowItsChanges) {
  // The time goes on between the changes of text, so it is recorded too, while only the text is
  // compared as a reason to wake.
  const auto look = [&] { return std::pair(timer->currentTime, label->text()); };
  const auto start = [&] {
    timer->refreshSpace = -30;
    timer->ResetTimer(true, 100);
  };
  // Its text changes at 70 s and at 40 s: twice in the minute, and the frames between count only time.
  const int steps = expectSleepMissesNothing<std::pair<double, std::string>>(
      3600, start, look, [](const auto& a, const auto& b) { return a.second == b.second; });
  EXPECT_EQ(label->text(), "40");
  EXPECT_LE(steps, 3) << "the app woke for nothing to show";
}

TEST_F(TimerTest, AWakeThatComesLateFindsTheClockWhereItWouldHaveBeenAwake) {
  std::vector<std::tuple<double, std::string, int>> awake, late;
  int fired = 0;
  const auto start = [&] {
    fired = ends = 0;
    timer->InsertActionFromTime(1.27, Bind(this, [&fired] { ++fired; }));
    timer->ResetTimer(true, 3);
  };
  start();
  for (int frame = 0; frame < 400; ++frame) {
    step();
    // Packs both counts into one number; fired stays below 10, so they cannot mix.
    awake.emplace_back(timer->currentTime, label->text(), fired + 10 * ends);
  }
  // Each wake comes 24 frames late: the changes of text, the action and the ends that fall in those frames
  // come in their own frames all the same.
  start();
  for (int frame = 0; frame < 400; frame += 25) {
    // 24 frames slept through and one stepped make the 25 of this loop, which lands on frame + 24.
    // The times are compared exactly, so the missed frames must add up just as they do awake.
    engine().Oversleep(24);
    step();
    late.emplace_back(timer->currentTime, label->text(), fired + 10 * ends);
    EXPECT_EQ(late.back(), awake[frame + 24]) << "frame " << frame + 24;
  }
  EXPECT_EQ(ends, 2);
  // The action was inserted at both starts, yet it fires once a round.
  EXPECT_EQ(fired, 2);
}
