// The allocator's free pages go back to the system once the screen has settled.
#pragma once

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
};

}  // namespace engine
