// When the frames are due: on a grid of sixtieths of a second from the first, however early or late each is
// stepped and however long the app sleeps between them, so that the frames counted keep the wall's pace.
#pragma once

#include <cstdint>

namespace engine {

class FramePace {
 public:
  /// The frames that are due at a moment, oldest first.
  struct Due {
    /// Frames that the app slept through, which do nothing but count.
    int64_t idle = 0;
    /// Frames stepped without drawing, with which frames that have work catch up after a stall.
    int64_t undrawn = 0;
    /// When the last was due, which is stepped and drawn.
    double last = 0;
  };

  /// The first frame is due at `start`, a `Clock::RealTime`.
  explicit FramePace(double start) : start_(start) {}

  /// When the next frame is due.
  double next() const;
  /// The earliest that the next frame may be taken, to answer what came before its time: when the last was
  /// due. So no frame comes more than a frame early, and frames answer input at most sixty times a second.
  double earliest() const;
  /// Takes the frames that are due by `now`, and the next if none is. Frames that have work (`busy`) catch
  /// up on a few that came late, and leave out the rest of a longer stall; frames that the app slept
  /// through all count, since they do nothing.
  Due Take(double now, bool busy);

 private:
  static constexpr int64_t kMostUndrawn = 5;

  double start_;
  int64_t slot_ = 0;  ///< The next frame's place on the grid.
};

}  // namespace engine
