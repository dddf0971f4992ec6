// What draws a frame's draw list and shows it.
#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture_cache.h"

namespace engine {

class Renderer {
 public:
  virtual ~Renderer() = default;

  /// What the texture pages have come to hold since the last frame.
  virtual void Apply(const std::vector<TextureChange>& changes) = 0;
  /// Draws a frame of `size` and shows it. Of the last frame drawn, all but `damage` may be kept, unless it
  /// had another size.
  virtual void Present(const DrawList& list, PixelSize size, const Rect& damage) = 0;
};

}  // namespace engine
