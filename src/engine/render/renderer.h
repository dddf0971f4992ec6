// What draws a frame's draw list and shows it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture_cache.h"

namespace engine {

/// The pixels that drawing a frame went over, each pass over a pixel counted: where its time goes.
struct DrawnPixels {
  int64_t ground = 0;     ///< Laid down beneath the frame where no clear did it.
  int64_t triangles = 0;  ///< Within the bounds and the clip of each draw call.
  int64_t layers = 0;     ///< Masks' layers made transparent, cut to their mask's shape and drawn down.
  int draws = 0;
  int64_t handed = 0;  ///< Triangles handed to the driver, which sets up each wherever it lies.
  int cut = 0;         ///< Boxes handed to it cut at their clip.
  int64_t shown = 0;  ///< Handed to the window system: the whole window, or the damage put on it as an image.
  int64_t redrawn = 0;  ///< Of the frame, what was drawn again: all of it, or its damage.

  int64_t total() const { return ground + triangles + layers; }
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  /// What the texture pages have come to hold since the last frame.
  virtual void Apply(const std::vector<TextureChange>& changes) = 0;
  /// Draws a frame of `size` and shows it. Of the last frame drawn, all but the rectangles of `damage` may be
  /// kept, unless it had another size.
  virtual void Present(const DrawList& list, PixelSize size, const std::vector<Rect>& damage) = 0;
};

}  // namespace engine
