// Shows a part of the window's back buffer on it through X, where the driver can only hand over all of it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/picture.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Window;

namespace engine {

/// The driver's setting that reads rows back top first, as an image on X holds them (GL_PACK_INVERT_MESA).
inline constexpr unsigned kPackInvert = 0x8758;

struct XConnection;  // x11_connection.h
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

}  // namespace engine
