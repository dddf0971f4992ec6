/*
 * Derives its times from one shared state, which `BeginFrame` moves on by a frame of fixed length
 * and `SkipIdleFrames` by many at once. Real time comes from the steady clock, or from the frame
 * count once the clock is manual; the calendar adds a shift to the system's date or, when manual,
 * to the start date plus real time.
 */
#include "engine/clock.h"

#include <atomic>
#include <cmath>

#include "engine/shared.h"

namespace engine {
namespace {

using Seconds = std::chrono::duration<double>;

struct ClockState {
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  const Clock::Date startDate = std::chrono::system_clock::now();
  // Atomic, like `frame`, because other threads may ask for the time and the date.
  std::atomic<Clock::Date::duration> calendarShift{};
  std::atomic<uint64_t> frame = 0;
  bool manual = false;
  /// When this frame was due.
  double frameDue = 0;
  double gameTime = 0;
  float timeScale = 1;
};

ClockState& State() { return Shared<ClockState>(); }

}  // namespace

double Clock::RealTime() {
  const ClockState& state = State();
  if (state.manual) return static_cast<double>(state.frame) * kFrameSeconds;
  return Seconds(std::chrono::steady_clock::now() - state.start).count();
}

double Clock::GameTime() { return State().gameTime; }
float Clock::DeltaTime() { return UnscaledDeltaTime() * State().timeScale; }
uint64_t Clock::Frame() { return State().frame; }
float Clock::TimeScale() { return State().timeScale; }
void Clock::SetTimeScale(float scale) { State().timeScale = scale; }

Clock::Date Clock::Now() {
  const ClockState& state = State();
  const Date unshifted =
      state.manual ? state.startDate + std::chrono::duration_cast<Date::duration>(Seconds(RealTime()))
                   : std::chrono::system_clock::now();
  return unshifted + state.calendarShift.load();
}

// `Now` already contains the old shift, so only the difference is added: at 11:00 with a shift of
// 1 hour, setting 15:00 makes it 5 hours.
void Clock::SetNow(Date date) { State().calendarShift = State().calendarShift.load() + (date - Now()); }

void Clock::UseManualTime() { State().manual = true; }

double Clock::RealTimeAt(double gameTime) {
  const double step = kFrameSeconds * State().timeScale;
  if (step <= 0) return INFINITY;
  // A time already reached still waits for the next frame. 0.11 seconds ahead at scale 0.5 takes
  // 13.2 steps, so 14 frames.
  const double frames = std::max(1.0, std::ceil((gameTime - State().gameTime) / step));
  return State().frameDue + frames * kFrameSeconds;
}

double Clock::FrameDue(int64_t frames) {
  return State().frameDue + static_cast<double>(frames) * kFrameSeconds;
}

void Clock::SkipIdleFrames(int64_t frames) {
  ClockState& state = State();
  state.frame += frames;
  state.frameDue += static_cast<double>(frames) * kFrameSeconds;
  state.gameTime += static_cast<double>(frames) * kFrameSeconds * state.timeScale;
}

void Clock::BeginFrame(std::optional<double> due) {
  ClockState& state = State();
  ++state.frame;
  state.gameTime += kFrameSeconds * state.timeScale;
  // Comes after the count, since a manual clock reads its time from it.
  state.frameDue = due.value_or(RealTime());
}

}  // namespace engine
