#include "engine/render/x11.h"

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

  Connection()
      : getAttributes(library.FindIfThere<GetAttributes>("XGetWindowAttributes")),
        createGc(library.FindIfThere<CreateGc>("XCreateGC")),
        freeGc(library.FindIfThere<FreeGc>("XFreeGC")),
        createImage(library.FindIfThere<CreateImage>("XCreateImage")),
        putImage(library.FindIfThere<PutImage>("XPutImage")),
        flush(library.FindIfThere<Flush>("XFlush")) {}
  ~Connection() {
    if (gc) freeGc(display, gc);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool complete() const { return getAttributes && createGc && freeGc && createImage && putImage && flush; }

  Library library{"libX11.so.6", RTLD_NOW | RTLD_NOLOAD};
  GetAttributes* getAttributes;
  CreateGc* createGc;
  FreeGc* freeGc;
  CreateImage* createImage;
  PutImage* putImage;
  Flush* flush;

  Display* display = nullptr;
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
  XWindowAttributes attributes{};
  if (!connection->getAttributes(connection->display, connection->window, &attributes)) return nullptr;
  // The renderer reads 32-bit pixels of 8-bit red, green and blue, as such a visual holds them.
  const Visual* visual = attributes.visual;
  if (attributes.depth != 24 || !visual || visual->c_class != TrueColor || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
    return nullptr;
  connection->visual = attributes.visual;
  // A server may pack such pixels in three bytes.
  XImage* image =
      connection->createImage(connection->display, connection->visual, 24, ZPixmap, 0, nullptr, 1, 1, 32, 0);
  const bool words = image && image->bits_per_pixel == 32;
  if (image) image->f.destroy_image(image);
  if (!words) return nullptr;
  connection->gc = connection->createGc(connection->display, connection->window, 0, nullptr);
  if (!connection->gc) return nullptr;
  return std::unique_ptr<XPost>(new XPost(std::move(connection)));
}

bool XPost::Show(SDL_Renderer* renderer, const SDL_Rect& area) {
  Connection& x = *connection_;
  x.pixels.resize(size_t(area.w) * area.h);
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, x.pixels.data(), area.w * 4) != 0)
    return false;
  XImage* image = x.createImage(x.display, x.visual, 24, ZPixmap, 0, reinterpret_cast<char*>(x.pixels.data()),
                                area.w, area.h, 32, area.w * 4);
  if (!image) return false;
  // The pixels are words in this processor's order; Xlib turns them into the server's if it differs.
  image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  x.putImage(x.display, x.window, x.gc, image, 0, 0, area.x, area.y, area.w, area.h);
  image->data = nullptr;  // The pixels stay ours.
  image->f.destroy_image(image);
  x.flush(x.display);
  return true;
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
