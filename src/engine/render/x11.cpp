#include "engine/render/x11.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/shm.h>
#include <unistd.h>

#include "engine/library.h"
// Last, for the macros of Xlib.
#include <SDL_syswm.h>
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

/// Found in the process, so that the game links no more than it did.
struct XConnection {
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
  using Sync = int(Display*, Bool);
  using SetErrorHandler = XErrorHandler(XErrorHandler);

  XConnection()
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
        copyArea(library.FindIfThere<CopyArea>("XCopyArea")),
        sync(library.FindIfThere<Sync>("XSync")),
        setErrorHandler(library.FindIfThere<SetErrorHandler>("XSetErrorHandler")) {}
  ~XConnection() {
    if (held) freePixmap(display, held);
    if (gc) freeGc(display, gc);
    if (owned) closeDisplay(display);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  bool complete() const {
    return getAttributes && createGc && freeGc && createImage && putImage && flush && openDisplay &&
           closeDisplay && createPixmap && freePixmap && copyArea;
  }
  /// Whether the pixels of `target`, a window, are laid out as the renderer reads them.
  bool Matches(::Window target);
  /// Whether the server holds 24-bit pixels in words, and a context to draw with on `target`.
  bool Prepare(Drawable target);
  /// Puts `pixels`, 32-bit words of 8-bit red, green and blue, of `area` on `target`, once flushed.
  bool Put(Drawable target, const uint32_t* pixels, const SDL_Rect& area);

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
  Sync* sync;
  SetErrorHandler* setErrorHandler;

  Display* display = nullptr;
  bool owned = false;  ///< A connection of its own, and not SDL's.
  ::Window window = 0;
  ::Window root = 0;  ///< Of the window's screen.
  Visual* visual = nullptr;
  GC gc = nullptr;
  std::vector<uint32_t> pixels;
  /// A frame held by the server until it is shown, of this size.
  Pixmap held = 0;
  PixelSize heldSize{0};
};

bool XConnection::Matches(::Window target) {
  XWindowAttributes attributes{};
  if (!getAttributes(display, target, &attributes)) return false;
  // The renderer reads 32-bit pixels of 8-bit red, green and blue, as such a visual holds them.
  const Visual* found = attributes.visual;
  if (attributes.depth != 24 || !found || found->c_class != TrueColor || found->red_mask != 0xFF0000 ||
      found->green_mask != 0xFF00 || found->blue_mask != 0xFF)
    return false;
  visual = attributes.visual;
  root = attributes.root;
  return true;
}

bool XConnection::Prepare(Drawable target) {
  // A server may pack such pixels in three bytes.
  XImage* image = createImage(display, visual, 24, ZPixmap, 0, nullptr, 1, 1, 32, 0);
  const bool words = image && image->bits_per_pixel == 32;
  if (image) image->f.destroy_image(image);
  if (!words) return false;
  gc = createGc(display, target, 0, nullptr);
  return gc != nullptr;
}

bool XConnection::Put(Drawable target, const uint32_t* words, const SDL_Rect& area) {
  XImage* image =
      createImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint32_t*>(words)),
                  area.w, area.h, 32, area.w * 4);
  if (!image) return false;
  // The pixels are words in this processor's order; Xlib turns them into the server's if it differs.
  image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  putImage(display, target, gc, image, 0, 0, area.x, area.y, area.w, area.h);
  image->data = nullptr;  // The pixels stay the caller's.
  image->f.destroy_image(image);
  return true;
}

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

namespace {

/// Made once and kept for the process's life, so that a thread that wakes the wait as the window closes
/// never writes to a descriptor that has since been given to something else.
int WakeDescriptor() {
  static const int descriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return descriptor;
}

}  // namespace

XEventWait::XEventWait(std::unique_ptr<XConnection> connection) : x_(std::move(connection)) {
  queued_ = x_->library.FindIfThere<int(_XDisplay*, int)>("XEventsQueued");
}
XEventWait::~XEventWait() = default;

std::unique_ptr<XEventWait> XEventWait::Find(SDL_Window* window) {
  const char* video = SDL_GetCurrentVideoDriver();
  if (!video || std::string_view(video) != "x11") return nullptr;
  SDL_SysWMinfo system{};
  SDL_VERSION(&system.version);
  if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return nullptr;
  return On(system.info.x11.display);
}

std::unique_ptr<XEventWait> XEventWait::On(Display* display) {
  auto x = std::make_unique<XConnection>();
  x->display = display;
  auto wait = std::make_unique<XEventWait>(std::move(x));
  if (!wait->queued_ || WakeDescriptor() < 0) return nullptr;
  return wait;
}

bool XEventWait::Wait(double seconds) {
  // What the driver's or SDL's wait for an answer read lies in the queue, and the socket holds none of it.
  if (queued_(x_->display, QueuedAfterFlush) > 0) return true;
  std::array<pollfd, 2> descriptors{
      {{ConnectionNumber(x_->display), POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}}};
  const int milliseconds = static_cast<int>(std::min(std::ceil(seconds * 1000), double(INT32_MAX)));
  const int ready = poll(descriptors.data(), descriptors.size(), milliseconds);
  if (descriptors[1].revents & POLLIN) {
    uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t read = ::read(WakeDescriptor(), &wakes, sizeof wakes);
  }
  return ready != 0;
}

void XEventWait::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(WakeDescriptor(), &one, sizeof one);
}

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
