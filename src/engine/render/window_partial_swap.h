// Where the driver can show only a part of the back buffer that it keeps, and how.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <EGL/egl.h>
#include <SDL.h>
#include <dlfcn.h>

#include "engine/library.h"
#include "engine/render/window.h"
#include "engine/render/window_sdl.h"
#include "engine/render/x11_damage_post.h"

namespace engine {

inline bool HasExtension(const char* list, std::string_view name) {
  for (std::string_view rest = list ? list : ""; !rest.empty();) {
    const size_t end = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, end) == name) return true;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

/// Where only a part of the back buffer can be shown: through EGL, by a swap that is told its damage or a
/// post of a rectangle; or, for the software driver through X, which offers neither and otherwise hands the
/// X server the whole window at every swap, by putting that part on the window as an image.
struct Window::PartialSwap {
  using WithDamage = EGLBoolean (*)(EGLDisplay, EGLSurface, const EGLint*, EGLint);
  using SubBuffer = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint, EGLint, EGLint);
  using Current = EGLDisplay (*)();
  using CurrentSurface = EGLSurface (*)(EGLint);

  /// Nothing where there is no such way.
  static std::unique_ptr<PartialSwap> Find(SDL_Window* window, SDL_Renderer* renderer) {
    auto swap = std::make_unique<PartialSwap>();
    Library& egl = swap->library;
    if (!egl.Load()) return nullptr;
    swap->display = egl.FindIfThere<EGLDisplay()>("eglGetCurrentDisplay");
    swap->surface = egl.FindIfThere<EGLSurface(EGLint)>("eglGetCurrentSurface");
    const auto query = egl.FindIfThere<const char*(EGLDisplay, EGLint)>("eglQueryString");
    const auto address = egl.FindIfThere<void*(const char*)>("eglGetProcAddress");
    const auto attribute =
        egl.FindIfThere<EGLBoolean(EGLDisplay, EGLSurface, EGLint, EGLint*)>("eglQuerySurface");
    if (!swap->display || !swap->surface || !query || !address || !attribute ||
        swap->display() == EGL_NO_DISPLAY || swap->surface(EGL_DRAW) == EGL_NO_SURFACE)
      return nullptr;
    const char* extensions = query(swap->display(), EGL_EXTENSIONS);
    if (HasExtension(extensions, "EGL_KHR_swap_buffers_with_damage")) {
      swap->withDamage = reinterpret_cast<WithDamage>(address("eglSwapBuffersWithDamageKHR"));
    } else if (HasExtension(extensions, "EGL_EXT_swap_buffers_with_damage")) {
      swap->withDamage = reinterpret_cast<WithDamage>(address("eglSwapBuffersWithDamageEXT"));
    }
    // A post of a rectangle works only on a surface made to allow it.
    constexpr EGLint kSubBufferSupported = 0x30BE;
    EGLint allowed = EGL_FALSE;
    if (!swap->withDamage && HasExtension(extensions, "EGL_NV_post_sub_buffer") &&
        attribute(swap->display(), swap->surface(EGL_DRAW), kSubBufferSupported, &allowed) && allowed) {
      swap->subBuffer = reinterpret_cast<SubBuffer>(address("eglPostSubBufferNV"));
    }
    // A partial update (EGL_KHR_partial_update) only says which part of a buffer of unknown age will be
    // drawn: a back buffer that is kept has nothing to gain from it.
    if (!swap->withDamage && !swap->subBuffer) swap->post = XDamagePost::Find(window, renderer);
    if (!swap->withDamage && !swap->subBuffer && !swap->post) return nullptr;
    return swap;
  }

  /// Shows `areas` of the window, in its pixels with y down, and whether it could.
  bool Show(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas, PixelSize window) const {
    if (post) return post->Show(renderer, areas, window);
    std::vector<EGLint> rects;
    SDL_Rect around = areas.front();
    for (const SDL_Rect& area : areas) {
      rects.insert(rects.end(), {area.x, window.y - area.y - area.h, area.w, area.h});
      SDL_UnionRect(&around, &area, &around);
    }
    if (withDamage)
      return withDamage(display(), surface(EGL_DRAW), rects.data(), EGLint(areas.size())) == EGL_TRUE;
    // A post of a rectangle shows the frame as a swap would: one post, around them all.
    return subBuffer(display(), surface(EGL_DRAW), around.x, window.y - around.y - around.h, around.w,
                     around.h) == EGL_TRUE;
  }

  /// Kept open while its functions are called.
  Library library{kEgl, RTLD_NOW | RTLD_NOLOAD};
  Current display = nullptr;
  CurrentSurface surface = nullptr;
  WithDamage withDamage = nullptr;
  SubBuffer subBuffer = nullptr;
  std::unique_ptr<XDamagePost> post;
};

}  // namespace engine
