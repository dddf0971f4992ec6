// How the allocator keeps the game's memory: set once, as the program starts.
#pragma once

#include <malloc.h>

namespace engine {

/// Before any thread but the main one has started.
inline void SetHeapHabits() {
  // A decoded picture is large and short-lived. Mapped by itself, its memory goes back to the system.
  constexpr int kOwnMappingFrom = 256 << 10;
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
  // The allocator would give each thread that allocates a heap of its own, and each heap keeps pages that
  // a little of what it holds pins, and a top of its own. The game's threads allocate little at once
  // beside the main one (the window's thread, as the driver loads and draws), so one heap serves them all,
  // and holds less.
  mallopt(M_ARENA_MAX, 1);
}

}  // namespace engine
