// Xlib's calls that the window's ways with X use, and the connection that they go down: shared by the damage
// that is put on the window, the wait for the display's events and the frame held before the window can draw.
// Only their sources include it, since Xlib's headers define macros that clash with the rest of the game's.
#pragma once

#include <cstdint>
#include <vector>

#include <dlfcn.h>

#include "engine/assets/picture.h"
#include "engine/library.h"
// Last, for the macros of Xlib.
#include <SDL_syswm.h>

namespace engine {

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

}  // namespace engine
