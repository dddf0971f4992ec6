#include "engine/render/x11_held_frame.h"

#include <algorithm>
#include <cstdint>

#include <SDL.h>

#include "engine/render/x11_connection.h"

namespace engine {

XHeldFrame::XHeldFrame(std::unique_ptr<XConnection> connection) : x_(std::move(connection)) {}
XHeldFrame::~XHeldFrame() = default;

std::unique_ptr<XHeldFrame> XHeldFrame::Open() {
  auto x = std::make_unique<XConnection>();
  if (!x->complete()) return nullptr;
  x->display = x->openDisplay(nullptr);
  if (!x->display) return nullptr;
  x->owned = true;
  return std::make_unique<XHeldFrame>(std::move(x));
}

bool XHeldFrame::Hold(const Picture& frame) {
  XConnection& x = *x_;
  // The window may not be there yet: the frame waits on its screen's, which is as deep as the window.
  if (DefaultDepth(x.display, DefaultScreen(x.display)) != 24) return false;
  x.visual = DefaultVisual(x.display, DefaultScreen(x.display));
  x.held = x.createPixmap(x.display, DefaultRootWindow(x.display), frame.width(), frame.height(), 24);
  if (!x.held || !x.Prepare(x.held)) return false;
  x.heldSize = frame.size();
  x.pixels.resize(frame.pixels().size());
  std::ranges::transform(frame.pixels(), x.pixels.begin(), [](const Pixel& pixel) {
    return uint32_t(pixel.r) << 16 | uint32_t(pixel.g) << 8 | pixel.b;
  });
  // On a picture of the server's, which is then copied to the window in one piece: Xlib cuts a large image
  // into pieces, which the server would show one by one.
  if (!x.Put(x.held, x.pixels.data(), {0, 0, frame.width(), frame.height()})) return false;
  x.flush(x.display);
  return true;
}

bool XHeldFrame::ShowOn(unsigned long window) {
  XConnection& x = *x_;
  // A picture is copied only to a window of its own screen and depth.
  if (!x.held || !x.Matches(window) || x.root != DefaultRootWindow(x.display)) return false;
  x.copyArea(x.display, x.held, window, x.gc, 0, 0, x.heldSize.x, x.heldSize.y, 0, 0);
  x.flush(x.display);
  return true;
}

unsigned long XHeldFrame::WindowId(SDL_Window* window) {
  SDL_SysWMinfo system{};
  SDL_VERSION(&system.version);
  if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return 0;
  return system.info.x11.window;
}

}  // namespace engine
