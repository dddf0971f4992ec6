// The waits that routines yield, under the names that the toolkit gives them.
#pragma once

#include "engine/scene/routine.h"

namespace Util {

class Wait {
 public:
  static engine::Wait Null() { return engine::Wait::NextFrame(); }
  static engine::Wait ForEndOfFrame() { return engine::Wait::EndOfFrame(); }
  static engine::Wait ForFixedUpdate() { return engine::Wait::FixedStep(); }
  static engine::Wait ForSeconds(double seconds) { return engine::Wait::Seconds(seconds); }
  static engine::Wait ForSecondsRealtime(double time) { return engine::Wait::RealSeconds(time); }
  static engine::Wait Until(std::function<bool()> predicate) {
    return engine::Wait::Until(std::move(predicate));
  }
  static engine::Wait While(std::function<bool()> predicate) {
    return engine::Wait::While(std::move(predicate));
  }

  /// With no frames to wait for, it still waits for the next.
  static engine::Routine ForEndOfFrames(int frames) {
    if (frames <= 0) co_yield Null();
    for (int i = 0; i < frames; ++i) co_yield ForEndOfFrame();
  }
};

}  // namespace Util
