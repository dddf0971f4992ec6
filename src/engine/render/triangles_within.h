// The triangles of a command that the driver is handed for a clip, shaped so that it draws them fast.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

/// The triangles of a command that may paint within a clip, with their indices counted from the lowest
/// vertex that they use; the corners of the boxes that were cut at the clip come after those vertices.
struct Within {
  std::vector<int> indices;
  int low = 0, high = -1;
  std::vector<DrawList::Vertex> cut;
  /// About how many pixels they cover within the clip: each triangle's area, times the share of the
  /// rectangle around it that lies within.
  int64_t pixels = 0;
};

/// Where six indices are two triangles that cover an upright box once, of one colour, with its texture
/// upright on it, the box's corners: its lower x with its lower and upper y, then its upper x with each.
std::optional<std::array<int, 4>> UprightBox(const DrawList& list, std::span<const int> six);

/// The corners of the upright box at `corners`, in their order, moved to those of `kept` within it, with
/// their texture coordinates taken along. Along an edge that stays, they are as they were, to the last bit.
std::array<DrawList::Vertex, 4> CutBox(const DrawList& list, const std::array<int, 4>& corners,
                                       const Rect& kept);

/// The triangles of `command` that may paint within `clip`, which lies on whole pixels, of a frame of
/// `frame` pixels, shaped for the driver.
///
/// The driver sets up every triangle that it is handed, wherever it lies, before the clip leaves it out: a
/// small clip gets only the triangles near it. It fills an upright box that reaches past the clip's left
/// edge through its general code, some twice as slow a pixel as its fast path, and the whole of each tile
/// that the box reaches with it. It takes two triangles as a box only where they come as a pair, counted
/// from the first triangle of the call: one triangle more before them, as a rounded corner or a patch's
/// empty middle brings, or a box past the frame's right edge, its top or its foot handed over whole, sent
/// the boxes after it in the call to the general code, the texts and buttons of a card that slides among
/// them. So a triangle of no area, which paints nothing, is not handed over, one is put before a box that
/// would begin at an odd place, and a box that reaches past the frame, as one that slides in or out does,
/// is handed over cut at the clip, which lies on whole pixels, so that it covers the same pixels. One
/// within the frame is not: its tiles would then take the fast path, whose rounding differs from the
/// general code's by a step or three in 255, and a still screen's pixels that a small damage draws again
/// would no longer be those that it drew before.
Within TrianglesWithin(const DrawList& list, const DrawList::Command& command, const Rect& clip,
                       PixelSize frame);

}  // namespace engine
