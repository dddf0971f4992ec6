// The allocator's free pages go back to the system once the screen has settled.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

class IdleMemory {
 public:
  /// A frame was drawn, and with new pictures when a screen is being built. A second after the pictures
  /// last changed, when the screen has been built and what it no longer needs freed, the memory goes back
  /// in the next frame that draws nothing.
  static void NoteDrawing(bool newPictures);

  /// Gives back at once the allocator's free pages. Pages of code and constants stay mapped: letting them
  /// go lowered neither what the process has written nor the machine's free memory, since the file cache
  /// keeps them.
  static void LetGo();

  /// Gives the system back the whole pages of the room that `items` holds beyond `kept` items, and beyond
  /// its own items, while the room stays the vector's. What a frame keeps for the next is as large as the
  /// largest frame since, and a smaller screen that has settled writes no more of it than it uses: the
  /// pages beyond come back zeroed as a larger frame writes them, without the vector moving. A settled
  /// screen draws frames of the same size, as a board's clock does every second, and each of them writes
  /// all that it keeps: room kept written beyond them would stay written for nothing. A frame a little
  /// larger, as a drag's marks make, takes a fresh page now and then, a page or two a drag for each vector.
  template <class T>
  static void ReturnRoom(std::vector<T>& items, size_t kept) {
    const size_t keeps = std::max(kept, items.size());
    if (items.capacity() > keeps) ReturnPages(items.data() + keeps, (items.capacity() - keeps) * sizeof(T));
  }
  template <class T>
  static void ReturnRoom(std::vector<T>& items) {
    ReturnRoom(items, items.size());
  }
  /// The whole pages within `bytes` from `from`, which hold nothing that is read before it is written.
  static void ReturnPages(void* from, size_t bytes);
};

}  // namespace engine
