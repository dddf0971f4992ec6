// The clocks: real time, frame time, game time and the calendar. A manual clock moves only with the frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

class Clock {
 public:
  using Date = std::chrono::system_clock::time_point;

  /// Logic advances by this much in every frame, whatever the display does.
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr double kFixedStepSeconds = 0.02;

  /// Seconds since the start, whatever the time scale. Any thread may ask.
  static double RealTime();
  /// Scaled seconds since the start.
  static double GameTime();
  static float DeltaTime();
  static float UnscaledDeltaTime() { return static_cast<float>(kFrameSeconds); }
  static uint64_t Frame();
  static float TimeScale();
  static void SetTimeScale(float scale);
  /// The real time at which frames that keep their pace bring game time to `gameTime`; infinity while
  /// the time scale is 0.
  static double RealTimeAt(double gameTime);
  /// The real time at which the frame that comes `frames` after this one is due. Frames keep a grid of
  /// sixtieths of a second, however late each is stepped and however long the app sleeps between them, so
  /// that what they count keeps the wall's pace; one that sleeps until a later frame names its time by it.
  static double FrameDue(int64_t frames);

  /// The calendar. Any thread may ask.
  static Date Now();
  /// Moves the calendar to `date`, from where it runs on.
  static void SetNow(Date date);

 private:
  friend class Engine;
  static void UseManualTime();
  /// A frame that was due at `due` on the grid of frames, or now when it keeps none.
  static void BeginFrame(std::optional<double> due);
  /// Counts `frames` that would have had nothing to do as though they had run.
  static void SkipIdleFrames(int64_t frames);
};

}  // namespace engine
