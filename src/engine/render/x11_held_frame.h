// Shows a first frame on the window, which the processor drew before the driver could.
#pragma once

#include <memory>

#include "engine/assets/picture.h"

struct SDL_Window;

namespace engine {

struct XConnection;  // x11_connection.h

/// A frame put on a window before its renderer can draw, or before it has even opened, through a connection
/// of its own: SDL's belongs to the window's thread, and Xlib may not be used from two threads on one.
class XHeldFrame {
 public:
  /// Any thread. Nothing where there is no display on X.
  static std::unique_ptr<XHeldFrame> Open();
  explicit XHeldFrame(std::unique_ptr<XConnection> connection);
  /// Waits for the X server to have taken what it was given.
  ~XHeldFrame();
  XHeldFrame(const XHeldFrame&) = delete;
  XHeldFrame& operator=(const XHeldFrame&) = delete;

  /// Hands `frame` to the X server, which holds it in a picture of its screen's until `ShowOn`; false if it
  /// cannot be held in 24 bits a pixel.
  bool Hold(const Picture& frame);
  /// Shows the frame held on the upper left of the X window of that id, all of it at once, unless the
  /// window's pixels are laid out otherwise than a renderer's read.
  bool ShowOn(unsigned long window);
  /// The window's id on X, or 0 where it is not on X.
  static unsigned long WindowId(SDL_Window* window);

 private:
  std::unique_ptr<XConnection> x_;
};

}  // namespace engine
