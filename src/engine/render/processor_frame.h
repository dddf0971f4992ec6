// A frame drawn by the processor, as the renderer would draw it: for the first frame, which is ready before
// the GL driver can draw anything.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture_cache.h"

namespace engine {

/// What the texture pages hold, kept in memory from the changes that the renderer is given.
class PagePictures {
 public:
  void Apply(const std::vector<TextureChange>& changes);
  /// Nothing for a page that was never made, or was let go.
  const Picture* Find(int texture) const;

 private:
  std::unordered_map<int, Picture> pages_;
};

/// Draws `list` at `size` as the renderer does: on the frame's ground, each triangle's pixels whose centres
/// it covers, within its clip, coloured by its vertices times the page's texels sampled between the four
/// nearest (clamped at the edges), and laid over what lies beneath with premultiplied alpha. Nothing when the
/// list holds a mask's layers.
std::optional<Picture> DrawOnProcessor(const DrawList& list, PixelSize size, const PagePictures& pages);

}  // namespace engine
