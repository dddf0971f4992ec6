// The comparison of two frames: which pixels of the one may differ from the other's, judged by the pieces
// that each painted.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

/// A hash of what `pieces` paint, and where.
uint64_t HashOf(std::span<const DrawList::Piece> pieces);

/// The pixels in which `now` may look different from `before`: around every piece that is new, gone or
/// changed, or that moved in front of or behind others. None when the two look alike. Changes far apart
/// stay apart, each in a rectangle of its own, so that a frame need not draw all that lies between them;
/// those near enough that drawing them apart would save little share one.
std::vector<Rect> Damage(std::span<const DrawList::Piece> before, std::span<const DrawList::Piece> now);

/// As `Damage`, but for what the piece of `now` at `hider` hides, where it and all that is painted after it
/// look as they did before: what lies beneath it does not show there, as the rows that a list moves beneath
/// a still box.
std::vector<Rect> DamageBeneath(std::span<const DrawList::Piece> before, std::span<const DrawList::Piece> now,
                                size_t hider);

}  // namespace engine
