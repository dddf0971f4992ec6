// What the window asks of X itself: to show a part of its back buffer, where the driver can only hand over
// all of it, to wait for the display's events, and to show a first frame that the processor drew before the
// driver could.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/picture.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Window;
struct _XDisplay;

namespace engine {

/// The driver's setting that reads rows back top first, as an image on X holds them (GL_PACK_INVERT_MESA).
inline constexpr unsigned kPackInvert = 0x8758;

/// Xlib, found in the process where SDL has loaded it, and a connection to the display.
struct XConnection;
struct XSharedImage;

/// A software driver through X hands the X server the whole window at every swap, 2 MiB of a 540 × 960 one,
/// however little of it changed, down the connection. Where the back buffer is kept across swaps, its changed
/// part may instead be read back and put on the window as an image, through SDL's own connection: the window
/// then shows what a swap would have shown. A server on this machine reads the image from memory that it
/// maps with the game, into which the part is read straight from the back buffer.
class XDamagePost {
 public:
  /// Whether the window's renderer, named by GL, is a software one. Only there is reading back a part of
  /// the back buffer cheaper than a swap: a hardware driver's swap hands over no pixels, and a read stalls
  /// it.
  static bool IsSoftware(std::string_view glRenderer);
  /// Nothing unless the window is drawn by a software driver, through X, on a visual of 24 bits whose
  /// pixels are laid out as the renderer reads them. The window's GL context must be current.
  static std::unique_ptr<XDamagePost> Find(SDL_Window* window, SDL_Renderer* renderer);
  explicit XDamagePost(std::unique_ptr<XConnection> connection);
  ~XDamagePost();
  XDamagePost(const XDamagePost&) = delete;
  XDamagePost& operator=(const XDamagePost&) = delete;

  /// Puts `areas` of the back buffer, in window pixels with y down, on the window of `window` pixels;
  /// false if it could not.
  bool Show(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas, PixelSize window);
  /// Whether putting all of the window on it costs less than the driver's swap: where its images reach the
  /// server through memory that both map, and the back buffer is read back by a copy.
  bool ShowsAllForLess() const;

 private:
  std::unique_ptr<XConnection> x_;
  std::unique_ptr<XSharedImage> shared_;
  void (*readPixels_)(int, int, int, int, unsigned, unsigned, void*) = nullptr;
  void (*pixelStore_)(unsigned, int) = nullptr;
  bool readsByCopy_ = false;
};

/// SDL's wait for events reads the display's connection three times over before it sleeps and twice after it
/// wakes, finding nothing each time but the first event: this wait reads it once, and sleeps on it and on
/// a wake of its own, which any thread may send.
class XEventWait {
 public:
  /// Nothing where the window is not on X.
  static std::unique_ptr<XEventWait> Find(SDL_Window* window);
  /// On a connection that stays open for as long as the wait lives; nothing where Xlib is not loaded.
  static std::unique_ptr<XEventWait> On(_XDisplay* display);
  explicit XEventWait(std::unique_ptr<XConnection> connection);
  ~XEventWait();
  XEventWait(const XEventWait&) = delete;
  XEventWait& operator=(const XEventWait&) = delete;

  /// Sends what SDL has left to send, and waits up to `seconds` for the server to send something or for a
  /// `Wake`: whether either came, or the wait was cut short by a signal.
  bool Wait(double seconds);
  /// Any thread, at any time: ends the wait that is under way or the next.
  static void Wake();

 private:
  std::unique_ptr<XConnection> x_;
  int (*queued_)(_XDisplay*, int) = nullptr;
};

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
