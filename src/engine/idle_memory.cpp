#include "engine/idle_memory.h"

#include <algorithm>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/callback.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/render/screen.h"
#include "engine/shared.h"
#include "engine/text/font.h"

namespace engine {
namespace {

constexpr double kSettledSeconds = 1;
// Letting go takes the main thread under a millisecond, and a screen built after one that let go, a second
// or ten before, holds what building it freed until the next: on a board, some 1.4 MiB. A screen's clock
// brings new digits for a while after it settled, each a new picture, so the letting go waits a little.
constexpr double kSecondsBetween = 5;

/// Lets go a second after the pictures last changed, when the new screen has been built and drawn, in a
/// frame that draws nothing, so that the time it takes is not taken from a drawing; and at most once in
/// `kSecondsBetween`.
class Settling : public Tracked {
 public:
  Settling() {
    Engine::Current().frameEnds += Bind(this, [this] {
      if (std::exchange(drawn_, false) || !pending_ || Clock::RealTime() < due()) return;
      pending_ = false;
      lastLetGo_ = Clock::RealTime();
      // What the screen shows has been shaped and drawn; a face that it did not read since goes with its
      // tables, and a later text opens it again.
      Font::CloseFacesUnusedFor(kSettledSeconds);
      Screen::ReturnFrameRoom();
      IdleMemory::LetGo();
    });
    Engine::Current().nextWork += Bind(this, [this](double& next) {
      if (pending_) next = std::min(next, due());
    });
  }

  void Note(bool newPictures) {
    drawn_ = true;
    if (!newPictures) return;
    changed_ = Clock::RealTime();
    pending_ = true;
  }

 private:
  double due() const { return std::max(changed_ + kSettledSeconds, lastLetGo_ + kSecondsBetween); }

  double changed_ = 0;
  double lastLetGo_ = -kSecondsBetween;
  bool pending_ = false;
  bool drawn_ = false;  ///< In this frame.
};

}  // namespace

void IdleMemory::NoteDrawing(bool newPictures) { Shared<Settling>().Note(newPictures); }

void IdleMemory::LetGo() { malloc_trim(0); }

void IdleMemory::ReturnPages(void* from, size_t bytes) {
  static const auto kPage = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(from);
  const uintptr_t first = (start + kPage - 1) & ~(kPage - 1), end = (start + bytes) & ~(kPage - 1);
  // The room stays mapped and the vector's: a page of it read next reads zeros, and one written is taken
  // afresh.
  if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace engine
