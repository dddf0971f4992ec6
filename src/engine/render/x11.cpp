#include "engine/render/x11.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>

#include "engine/library.h"
// Last, for the macros of Xlib.
#include <SDL_syswm.h>

namespace engine {
namespace {

using GetString = const unsigned char* (*)(unsigned);
constexpr unsigned kGlRenderer = 0x1F01;

}  // namespace

/// Xlib, found in the process, where SDL has loaded it, so that the game links no more than it did.
struct XPost::Connection {
  using GetAttributes = Status(Display*, ::Window, XWindowAttributes*);
  using CreateGc = GC(Display*, Drawable, unsigned long, XGCValues*);
  using FreeGc = int(Display*, GC);
  using CreateImage = XImage*(Display*, Visual*, unsigned, int, int, char*, unsigned, unsigned, int, int);
  using PutImage = int(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
  using Flush = int(Display*);
  using OpenDisplay = Display*(const char*);
  using CloseDisplay = int(Display*);
  using CreatePixmap = Pixmap(Display*, Drawable, unsigned, unsigned, unsigned);
  using FreePixmap = int(Display*, Pixmap);
  using CopyArea = int(Display*, Drawable, Drawable, GC, int, int, unsigned, unsigned, int, int);

  Connection()
      : getAttributes(library.FindIfThere<GetAttributes>("XGetWindowAttributes")),
        createGc(library.FindIfThere<CreateGc>("XCreateGC")),
        freeGc(library.FindIfThere<FreeGc>("XFreeGC")),
        createImage(library.FindIfThere<CreateImage>("XCreateImage")),
        putImage(library.FindIfThere<PutImage>("XPutImage")),
        flush(library.FindIfThere<Flush>("XFlush")),
        openDisplay(library.FindIfThere<OpenDisplay>("XOpenDisplay")),
        closeDisplay(library.FindIfThere<CloseDisplay>("XCloseDisplay")),
        createPixmap(library.FindIfThere<CreatePixmap>("XCreatePixmap")),
        freePixmap(library.FindIfThere<FreePixmap>("XFreePixmap")),
        copyArea(library.FindIfThere<CopyArea>("XCopyArea")) {}
  ~Connection() {
    if (gc) freeGc(display, gc);
    if (owned) closeDisplay(display);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool complete() const {
    return getAttributes && createGc && freeGc && createImage && putImage && flush && openDisplay &&
           closeDisplay && createPixmap && freePixmap && copyArea;
  }
  /// Whether the window's pixels are laid out as the renderer reads them, and a context to draw with.
  bool Prepare();
  /// Puts `pixels`, 32-bit words of 8-bit red, green and blue, of `area` on `target`.
  bool Put(Drawable target, const uint32_t* pixels, const SDL_Rect& area);
  /// Puts them on a picture of the server's, which is then copied to the window in one piece: Xlib cuts a
  /// large image into pieces, which the server shows one by one.
  bool PutAtOnce(const uint32_t* pixels, PixelSize size);

  Library library{"libX11.so.6", RTLD_NOW | RTLD_NOLOAD};
  GetAttributes* getAttributes;
  CreateGc* createGc;
  FreeGc* freeGc;
  CreateImage* createImage;
  PutImage* putImage;
  Flush* flush;
  OpenDisplay* openDisplay;
  CloseDisplay* closeDisplay;
  CreatePixmap* createPixmap;
  FreePixmap* freePixmap;
  CopyArea* copyArea;

  Display* display = nullptr;
  bool owned = false;  ///< A connection of its own, and not SDL's.
  ::Window window = 0;
  Visual* visual = nullptr;
  GC gc = nullptr;
  std::vector<uint32_t> pixels;
};

bool XPost::IsSoftware(std::string_view glRenderer) {
  return glRenderer.starts_with("llvmpipe") || glRenderer.starts_with("softpipe");
}

XPost::XPost(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
XPost::~XPost() = default;

std::unique_ptr<XPost> XPost::Find(SDL_Window* window, SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  const char* video = SDL_GetCurrentVideoDriver();
  if (!video || std::string_view(video) != "x11" || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::string_view(info.name) != "opengl")
    return nullptr;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name || !IsSoftware(name)) return nullptr;

  SDL_SysWMinfo system{};
  SDL_VERSION(&system.version);
  if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return nullptr;
  auto connection = std::make_unique<Connection>();
  if (!connection->complete()) return nullptr;
  connection->display = system.info.x11.display;
  connection->window = system.info.x11.window;
  if (!connection->Prepare()) return nullptr;
  return std::unique_ptr<XPost>(new XPost(std::move(connection)));
}

bool XPost::Connection::Prepare() {
  XWindowAttributes attributes{};
  if (!getAttributes(display, window, &attributes)) return false;
  // The renderer reads 32-bit pixels of 8-bit red, green and blue, as such a visual holds them.
  const Visual* found = attributes.visual;
  if (attributes.depth != 24 || !found || found->c_class != TrueColor || found->red_mask != 0xFF0000 ||
      found->green_mask != 0xFF00 || found->blue_mask != 0xFF)
    return false;
  visual = attributes.visual;
  // A server may pack such pixels in three bytes.
  XImage* image = createImage(display, visual, 24, ZPixmap, 0, nullptr, 1, 1, 32, 0);
  const bool words = image && image->bits_per_pixel == 32;
  if (image) image->f.destroy_image(image);
  if (!words) return false;
  gc = createGc(display, window, 0, nullptr);
  return gc != nullptr;
}

bool XPost::Connection::Put(Drawable target, const uint32_t* words, const SDL_Rect& area) {
  XImage* image =
      createImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint32_t*>(words)),
                  area.w, area.h, 32, area.w * 4);
  if (!image) return false;
  // The pixels are words in this processor's order; Xlib turns them into the server's if it differs.
  image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  putImage(display, target, gc, image, 0, 0, area.x, area.y, area.w, area.h);
  image->data = nullptr;  // The pixels stay the caller's.
  image->f.destroy_image(image);
  flush(display);
  return true;
}

bool XPost::Connection::PutAtOnce(const uint32_t* words, PixelSize size) {
  const Pixmap picture = createPixmap(display, window, size.x, size.y, 24);
  if (!picture) return false;
  const bool put = Put(picture, words, {0, 0, size.x, size.y});
  if (put) copyArea(display, picture, window, gc, 0, 0, size.x, size.y, 0, 0);
  freePixmap(display, picture);
  flush(display);
  return put;
}

std::unique_ptr<XPost> XPost::Open(unsigned long window) {
  auto connection = std::make_unique<Connection>();
  if (!connection->complete()) return nullptr;
  // Xlib may not be used from two threads on one connection, and SDL's belongs to the window's thread.
  connection->display = connection->openDisplay(nullptr);
  if (!connection->display) return nullptr;
  connection->owned = true;
  connection->window = window;
  if (!connection->Prepare()) return nullptr;
  return std::unique_ptr<XPost>(new XPost(std::move(connection)));
}

bool XPost::ShowAtOnce(const Picture& frame) {
  Connection& x = *connection_;
  x.pixels.resize(frame.pixels().size());
  std::ranges::transform(frame.pixels(), x.pixels.begin(), [](const Pixel& pixel) {
    return uint32_t(pixel.r) << 16 | uint32_t(pixel.g) << 8 | pixel.b;
  });
  return x.PutAtOnce(x.pixels.data(), frame.size());
}

bool XPost::Show(SDL_Renderer* renderer, const SDL_Rect& area) {
  Connection& x = *connection_;
  x.pixels.resize(size_t(area.w) * area.h);
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, x.pixels.data(), area.w * 4) != 0)
    return false;
  return x.Put(x.window, x.pixels.data(), area);
}

unsigned long XPost::WindowId(SDL_Window* window) {
  SDL_SysWMinfo system{};
  SDL_VERSION(&system.version);
  if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return 0;
  return system.info.x11.window;
}

std::optional<XEventWatch> XEventWatch::Find(SDL_Window* window) {
  SDL_SysWMinfo system{};
  SDL_VERSION(&system.version);
  if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return XEventWatch(system.info.x11.display, ConnectionNumber(system.info.x11.display));
}

bool XEventWatch::AnyMayWait() const {
  if (QLength(static_cast<Display*>(display_)) > 0) return true;
  pollfd connection{connection_, POLLIN, 0};
  return poll(&connection, 1, 0) != 0;
}

}  // namespace engine
