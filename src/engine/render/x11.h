// What the window asks of X itself: to show a part of its back buffer, where the driver can only hand over
// all of it, and whether any event may be waiting.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/assets/picture.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Window;

namespace engine {

/// A software driver through X hands the X server the whole window at every swap, 2 MiB of a 540 × 960 one,
/// however little of it changed. Where the back buffer is kept across swaps, its changed part may instead be
/// read back and put on the window as an image: the window then shows what a swap would have shown.
class XPost {
 public:
  /// Whether the window's renderer, named by GL, is a software one. Only there is reading back a part of
  /// the back buffer cheaper than a swap: a hardware driver's swap hands over no pixels, and a read stalls
  /// it.
  static bool IsSoftware(std::string_view glRenderer);
  /// Nothing unless the window is drawn by a software driver, through X, on a visual of 24 bits whose
  /// pixels are laid out as the renderer reads them. The window's GL context must be current.
  static std::unique_ptr<XPost> Find(SDL_Window* window, SDL_Renderer* renderer);
  ~XPost();
  XPost(const XPost&) = delete;
  XPost& operator=(const XPost&) = delete;

  /// Puts `area` of the back buffer, in window pixels with y down, on the window; false if it could not.
  bool Show(SDL_Renderer* renderer, const SDL_Rect& area);
  /// Any thread: a connection of its own to the display, for putting a frame on a window before the
  /// window's renderer can draw, or before the window has even opened. Nothing where there is none.
  static std::unique_ptr<XPost> Open();
  /// Hands `frame` to the X server, to be shown by `ShowOn`; false if it cannot be held in 24 bits a pixel.
  bool Hold(const Picture& frame);
  /// Shows the frame held on the upper left of the X window of that id, all of it at once, unless the
  /// window's pixels are laid out otherwise than a renderer's read.
  bool ShowOn(unsigned long window);
  /// The window's id on X, or 0 where it is not on X.
  static unsigned long WindowId(SDL_Window* window);

 private:
  struct Connection;
  explicit XPost(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

/// SDL's look for events asks the X server over its socket, a few system calls even when nothing came. This
/// tells without a word to the server whether anything may have: an event in Xlib's queue, or something to
/// read on the connection. Events that were read while waiting for a reply to some other request are held
/// where it cannot see them, so it is to be trusted only while nothing but the look for events talked to
/// the server.
class XEventWatch {
 public:
  /// Nothing unless the window is on X.
  static std::optional<XEventWatch> Find(SDL_Window* window);
  bool AnyMayWait() const;

 private:
  XEventWatch(void* display, int connection) : display_(display), connection_(connection) {}
  void* display_;  // SDL's connection, which it closes only after the window is gone
  int connection_;
};

}  // namespace engine
