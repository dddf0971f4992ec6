// What the window's sources share of SDL: its colours, blending and rectangles, and its failures.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "engine/render/draw_list.h"

namespace engine {

inline constexpr SDL_Color kSurroundColor{kSurround.r, kSurround.g, kSurround.b, kSurround.a};

/// The EGL library, found by name, so that the game also runs where SDL reaches the driver otherwise.
inline constexpr const char* kEgl = "libEGL.so.1";

inline SDL_BlendMode Blend(SDL_BlendFactor source, SDL_BlendFactor target) {
  return SDL_ComposeCustomBlendMode(source, target, SDL_BLENDOPERATION_ADD, source, target,
                                    SDL_BLENDOPERATION_ADD);
}

inline void BlendOver(SDL_Texture* texture) {
  // The software renderer, SDL's last resort, knows no premultiplied blend; its edges come out a little dark.
  if (SDL_SetTextureBlendMode(texture, Blend(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA)) !=
      0) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
}

/// What `hole` leaves of `within`: all of it where the hole is empty.
inline std::array<Rect, 4> Around(const Rect& hole, const Rect& within) {
  return hole.empty() ? std::array<Rect, 4>{within} : Rests(hole, within);
}

inline SDL_Rect ToSdl(const Rect& rect) {
  return {int(rect.min.x), int(rect.min.y), int(rect.width()), int(rect.height())};
}

[[noreturn]] inline void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace engine
