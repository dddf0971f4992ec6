// What the process holds without using it goes back to the system once the screen has settled.
#pragma once

namespace engine {

class IdleMemory {
 public:
  /// A frame was drawn, and with new pictures when a screen is being built. A second after the pictures
  /// last changed, when the screen's code has run and the driver has made what it draws with, the memory
  /// goes back in the next frame that draws nothing.
  static void NoteDrawing(bool newPictures);

  /// Gives back at once the allocator's free pages, and the resident pages of loaded code and constants
  /// that hold what their files hold. What runs again is mapped again from the file cache as it runs.
  static void LetGo();
};

}  // namespace engine
