#include "engine/frame_pace.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"

namespace engine {

double FramePace::next() const { return start_ + static_cast<double>(slot_) * Clock::kFrameSeconds; }

double FramePace::earliest() const { return next() - Clock::kFrameSeconds; }

FramePace::Due FramePace::Take(double now, bool busy) {
  // The places are counted from the first, so that no rounding adds up.
  const double late = std::floor((now - next()) / Clock::kFrameSeconds);
  const int64_t behind = late > 0 ? static_cast<int64_t>(late) : 0;
  Due due;
  if (busy) {
    due.undrawn = std::min(behind, kMostUndrawn);
  } else {
    due.idle = behind;
  }
  slot_ += behind;
  due.last = next();
  ++slot_;
  return due;
}

}  // namespace engine
