// The window, opened beside the start, and its first frame's way to the display before the window can draw.
#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine {

/// Making the window and its GL context mostly loads the GL driver, which the first frame's work does not
/// need until it draws. So the window is made on a thread of its own, the driver is loaded on another, and
/// the main thread builds the first frame meanwhile. On X, the processor draws that frame, and the X server
/// holds it for the window, which shows it as it opens; the driver then draws the same frame over it.
///
/// Its stages, in order but for the two in the middle, which come as they come:
/// planned, then the frame held or the window made (or both, the window then showing the frame), then the
/// context ready. A frame held for a window that got another size is never shown.
class WindowOpening {
 public:
  enum class Stage {
    Opening,       ///< SDL reaches the display.
    Planned,       ///< The size the window asks for is known; the window is being made.
    FrameHeld,     ///< The X server holds the first frame, for a window yet to be made.
    WindowMade,    ///< The window is there, and shows no frame yet.
    WindowShown,   ///< The window shows the frame that the X server held.
    ContextReady,  ///< The window can draw, and is the main thread's.
  };

  /// Starts making the window. Throws at once when there is no display for it.
  WindowOpening();
  /// Waits for the window's thread, and the window made is closed unless it was taken.
  ~WindowOpening();
  WindowOpening(const WindowOpening&) = delete;
  WindowOpening& operator=(const WindowOpening&) = delete;

  /// Waits until the size that the window asks for is known. Throws if the window could not open.
  Window::Plan AwaitPlan();
  /// A renderer for the first frame, at the size planned, before the window can draw: once, on X, while
  /// the context is not ready. Nothing otherwise.
  Renderer* FirstFrame(PixelSize size);
  /// The window, once it can draw; nothing while it cannot and `wait` is false. Throws if it could not.
  std::unique_ptr<Window> Take(bool wait);
  Stage stage() const;

 private:
  struct State;
  class HeldFrame;
  std::shared_ptr<State> state_;
  std::unique_ptr<HeldFrame> firstFrame_;
};

}  // namespace engine
