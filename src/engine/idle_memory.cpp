#include "engine/idle_memory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/callback.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/shared.h"

namespace engine {
namespace {

constexpr double kSettledSeconds = 1;
// A screen's clock brings new digits for a while after it settled, each a new picture. The code let go of
// when they came would mostly run again at once, and each letting go costs a few milliseconds.
constexpr double kSecondsBetween = 30;

// What the system tells of each page of the process, in /proc/self/pagemap.
constexpr uint64_t kPresent = uint64_t{1} << 63;
constexpr uint64_t kSwapped = uint64_t{1} << 62;
constexpr uint64_t kFromFile = uint64_t{1} << 61;

struct Range {
  uintptr_t begin, end;
};

struct PageMap {
  int pagemap;
  uintptr_t page;  ///< Its size.

  /// Gives back the pages of `range` that hold what the file holds. A page that was written, by a debugger's
  /// breakpoint or by relocations in code, has a copy of its own, which stays.
  void GiveBack(Range range) {
    std::array<uint64_t, 1024> entries;
    uintptr_t from = range.begin;
    const auto giveBack = [&](uintptr_t to) {
      if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    };
    for (uintptr_t at = range.begin; at < range.end; at += entries.size() * page) {
      const size_t count = std::min<size_t>(entries.size(), (range.end - at) / page);
      const auto bytes = static_cast<ssize_t>(count * sizeof(uint64_t));
      if (pread(pagemap, entries.data(), bytes, off_t(at / page * sizeof(uint64_t))) != bytes) return;
      for (size_t i = 0; i < count; ++i) {
        const uint64_t entry = entries[i];
        if ((entry & kSwapped) || ((entry & kPresent) && !(entry & kFromFile))) {
          giveBack(at + i * page);
          from = at + (i + 1) * page;
        }
      }
    }
    giveBack(range.end);
  }
};

/// Each segment of code and constants, but for pages that it shares with data, which another thread might
/// write between the look at a page and the letting go.
int GiveBackUnwritten(dl_phdr_info* object, size_t, void* map) {
  PageMap& self = *static_cast<PageMap*>(map);
  // The kernel's own page of fast system calls is no file's.
  if (object->dlpi_addr == getauxval(AT_SYSINFO_EHDR)) return 0;
  const auto pages = [&](const ElfW(Phdr) & segment) {
    const uintptr_t start = object->dlpi_addr + segment.p_vaddr;
    return Range{start & ~(self.page - 1), (start + segment.p_memsz + self.page - 1) & ~(self.page - 1)};
  };
  const std::span segments(object->dlpi_phdr, object->dlpi_phnum);
  for (const ElfW(Phdr) & segment : segments) {
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
    Range range = pages(segment);
    for (const ElfW(Phdr) & other : segments) {
      if (other.p_type != PT_LOAD || !(other.p_flags & PF_W)) continue;
      const Range written = pages(other);
      if (written.begin >= range.end || written.end <= range.begin) continue;
      if (written.begin <= range.begin) {
        range.begin = std::min(range.end, written.end);
      } else {
        range.end = written.begin;
      }
    }
    if (range.begin < range.end) self.GiveBack(range);
  }
  return 0;
}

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

void IdleMemory::LetGo() {
  malloc_trim(0);
  PageMap map{.pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC),
              .page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE))};
  // Without it, a page that was written could not be told from one that was not.
  if (map.pagemap < 0) return;
  dl_iterate_phdr(GiveBackUnwritten, &map);
  close(map.pagemap);
}

}  // namespace engine
