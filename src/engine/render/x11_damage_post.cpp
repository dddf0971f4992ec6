#include "engine/render/x11_damage_post.h"

#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/shm.h>

#include "engine/render/x11_connection.h"
// Last, for the macros of Xlib.
#include <X11/extensions/XShm.h>

namespace engine {
namespace {

using GetString = const unsigned char* (*)(unsigned);
constexpr unsigned kGlRenderer = 0x1F01;

/// Errors that the server sends on `watched`, as a request waits for its answer, are noted in `failed`;
/// those on any other connection go to the handler that was set before.
Display* watched = nullptr;
bool failed = false;
XErrorHandler previous = nullptr;

int NoteError(Display* display, XErrorEvent* error) {
  if (display != watched) return previous ? previous(display, error) : 0;
  failed = true;
  return 0;
}

}  // namespace

/// A picture of the window's size in memory that the X server maps too: a part of it put on the window is
/// read there by the server, where an image sent down the connection is copied into the socket and out again.
/// Only a server on this machine can map it.
struct XSharedImage {
  using Query = Bool(Display*);
  using CreateImage = XImage*(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned, unsigned);
  using Attach = Bool(Display*, XShmSegmentInfo*);
  using PutImage = Bool(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool);

  XSharedImage()
      : query(library.FindIfThere<Query>("XShmQueryExtension")),
        createImage(library.FindIfThere<CreateImage>("XShmCreateImage")),
        attach(library.FindIfThere<Attach>("XShmAttach")),
        detach(library.FindIfThere<Attach>("XShmDetach")),
        putImage(library.FindIfThere<PutImage>("XShmPutImage")) {}
  ~XSharedImage() { Release(); }
  XSharedImage(const XSharedImage&) = delete;
  XSharedImage& operator=(const XSharedImage&) = delete;

  /// Whether the server of `x` can map memory of this process's.
  bool Usable(XConnection& x) {
    const char* name = DisplayString(x.display);
    const bool local = name && (name[0] == ':' || std::string_view(name).starts_with("unix:"));
    return local && query && createImage && attach && detach && putImage && x.sync && x.setErrorHandler &&
           query(x.display);
  }

  /// Holds a picture of `size` that the server has mapped, and says whether it does.
  bool Hold(XConnection& x, PixelSize size) {
    if (image && size == PixelSize(image->width, image->height)) return true;
    Release();
    segment.shmid = shmget(IPC_PRIVATE, size_t(size.x) * size.y * 4, IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = True;
    const bool mapped = segment.shmaddr != reinterpret_cast<char*>(-1) && [&] {
      // The server says whether it could map it by an error, which comes in its own time.
      x.sync(x.display, False);
      watched = x.display;
      failed = false;
      previous = x.setErrorHandler(NoteError);
      const bool attached = attach(x.display, &segment);
      x.sync(x.display, False);
      x.setErrorHandler(previous);
      watched = nullptr;
      return attached && !failed;
    }();
    // Once both have mapped it, it goes when both have let go, however the game ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!mapped) {
      if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
      segment = {};
      return false;
    }
    display = x.display;
    image = createImage(x.display, x.visual, 24, ZPixmap, segment.shmaddr, &segment, size.x, size.y);
    if (!image || image->bits_per_pixel != 32 || image->bytes_per_line != size.x * 4) {
      Release();
      return false;
    }
    return true;
  }

  void Release() {
    if (image) {
      image->data = nullptr;
      image->f.destroy_image(image);
      image = nullptr;
    }
    if (display) {
      detach(display, &segment);
      shmdt(segment.shmaddr);
      display = nullptr;
    }
    segment = {};
  }

  /// The pixels of row `y` from `x`.
  uint32_t* At(int x, int y) const {
    return reinterpret_cast<uint32_t*>(image->data + ptrdiff_t(y) * image->bytes_per_line) + x;
  }

  Library library{"libXext.so.6", RTLD_NOW | RTLD_NOLOAD};
  Query* query;
  CreateImage* createImage;
  Attach* attach;
  Attach* detach;
  PutImage* putImage;
  XShmSegmentInfo segment{};
  Display* display = nullptr;  ///< That has mapped it.
  XImage* image = nullptr;
};

bool XDamagePost::IsSoftware(std::string_view glRenderer) {
  return glRenderer.starts_with("llvmpipe") || glRenderer.starts_with("softpipe");
}

XDamagePost::XDamagePost(std::unique_ptr<XConnection> connection) : x_(std::move(connection)) {
  using ReadPixels = void(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
  using PixelStore = void(GLenum, GLint);
  using GetInteger = void(GLenum, GLint*);
  readPixels_ = reinterpret_cast<ReadPixels*>(SDL_GL_GetProcAddress("glReadPixels"));
  pixelStore_ = reinterpret_cast<PixelStore*>(SDL_GL_GetProcAddress("glPixelStorei"));
  auto shared = std::make_unique<XSharedImage>();
  if (readPixels_ && pixelStore_ && SDL_GL_ExtensionSupported("GL_MESA_pack_invert") && shared->Usable(*x_))
    shared_ = std::move(shared);
  // The driver reads its pixels out as it holds them, blue first and with their alpha, by a copy; where it
  // holds no alpha, it makes it up pixel by pixel, which costs more than its swap of the whole window.
  const auto getInteger = reinterpret_cast<GetInteger*>(SDL_GL_GetProcAddress("glGetIntegerv"));
  GLint alpha = 0;
  if (getInteger) getInteger(GL_ALPHA_BITS, &alpha);
  readsByCopy_ = alpha == 8;
}
XDamagePost::~XDamagePost() = default;

bool XDamagePost::ShowsAllForLess() const { return shared_ && readsByCopy_; }

std::unique_ptr<XDamagePost> XDamagePost::Find(SDL_Window* window, SDL_Renderer* renderer) {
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
  auto x = std::make_unique<XConnection>();
  if (!x->complete()) return nullptr;
  x->display = system.info.x11.display;
  x->window = system.info.x11.window;
  if (!x->Matches(x->window) || !x->Prepare(x->window)) return nullptr;
  return std::make_unique<XDamagePost>(std::move(x));
}

bool XDamagePost::Show(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas, PixelSize window) {
  XConnection& x = *x_;
  // Where the server cannot map a picture of this size, it is sent down the connection from now on.
  if (shared_ && !shared_->Hold(x, window)) shared_.reset();
  if (shared_) {
    // Straight from the back buffer into the picture that the server reads, with no copy between. The server
    // may read a part after the next frame wrote over it, and show that frame's pixels there a moment
    // early: that frame's own image then shows them all the same.
    pixelStore_(GL_PACK_ALIGNMENT, 4);
    pixelStore_(GL_PACK_ROW_LENGTH, window.x);
    pixelStore_(kPackInvert, GL_TRUE);
    for (const SDL_Rect& area : areas) {
      readPixels_(area.x, window.y - area.y - area.h, area.w, area.h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  shared_->At(area.x, area.y));
      shared_->putImage(x.display, x.window, x.gc, shared_->image, area.x, area.y, area.x, area.y,
                        unsigned(area.w), unsigned(area.h), False);
    }
    // SDL reads otherwise.
    pixelStore_(kPackInvert, GL_FALSE);
    pixelStore_(GL_PACK_ROW_LENGTH, 0);
    x.flush(x.display);
    return true;
  }
  // A drag's damage is a cell or two, and its pixels are read into the same few KiB frame after frame. The
  // pixels of a larger damage, which comes with a screen's motion, would stay written until the next, on a
  // still screen for as long as it is shown.
  constexpr size_t kKeptPixels = 4 << 10;
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  // Xlib has taken an image's pixels by the time it returns, and the next may use them.
  bool shown = true;
  for (const SDL_Rect& area : areas) {
    x.pixels.resize(size_t(area.w) * area.h);
    shown =
        SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, x.pixels.data(), area.w * 4) == 0 &&
        x.Put(x.window, x.pixels.data(), area);
    if (!shown) break;
  }
  if (x.pixels.capacity() > kKeptPixels) {
    x.pixels.clear();
    x.pixels.shrink_to_fit();
  }
  x.flush(x.display);
  return shown;
}

}  // namespace engine
