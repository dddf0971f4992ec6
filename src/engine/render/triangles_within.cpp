/*
 * Picks out of a draw command the triangles near a clip and rebuilds them as a compact index list
 * for the driver. TrianglesWithin walks the command and offers each nearby run of six indices to
 * UprightBox; a box that reaches past the frame goes on to CutBox, which makes new corner
 * vertices, while other boxes and loose triangles keep their own. Indices to new corners stay
 * negative during the walk, and a last pass turns both kinds into positions counted from the
 * lowest vertex used.
 */
#include "engine/render/triangles_within.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

std::optional<std::array<int, 4>> UprightBox(const DrawList& list, std::span<const int> six) {
  const auto at = [&](int index) -> const DrawList::Vertex& { return list.vertices[size_t(index)]; };
  Vec2 low = at(six[0]).position, high = low;
  for (const int index : six) {
    low = glm::min(low, at(index).position);
    high = glm::max(high, at(index).position);
  }
  // A box without width or height is refused, so CutBox can divide by both extents.
  if (low.x >= high.x || low.y >= high.y) return std::nullopt;
  std::array<int, 4> corners{-1, -1, -1, -1};
  for (const int index : six) {
    const Vec2 p = at(index).position;
    if ((p.x != low.x && p.x != high.x) || (p.y != low.y && p.y != high.y)) return std::nullopt;
    // The slot is 2 for the upper x plus 1 for the upper y: a vertex at upper x and lower y goes
    // to slot 2.
    int& corner = corners[size_t((p.x == high.x ? 2 : 0) + (p.y == high.y ? 1 : 0))];
    // Both triangles must name the same vertex at a shared corner; two vertices at one position
    // are refused.
    if (corner >= 0 && corner != index) return std::nullopt;
    corner = index;
  }
  if (std::ranges::count(corners, -1) > 0) return std::nullopt;
  // A triangle of three corners leaves out one; two that leave out opposite corners cover the box once.
  const auto leftOut = [&](std::span<const int> three) {
    int out = -1;
    for (int corner = 0; corner < 4; ++corner) {
      // A second missing corner gives 4, which the check below refuses.
      if (std::ranges::count(three, corners[size_t(corner)]) == 0) out = out < 0 ? corner : 4;
    }
    return out;
  };
  const int first = leftOut(six.first(3)), second = leftOut(six.last(3));
  // Slots 0 and 3 are opposite, as are 1 and 2, so opposite corners left out add up to 3.
  if (first > 3 || second > 3 || first + second != 3) return std::nullopt;
  const DrawList::Vertex &a = at(corners[0]), &b = at(corners[1]), &c = at(corners[2]), &d = at(corners[3]);
  const bool plain = a.color == b.color && a.color == c.color && a.color == d.color;
  const bool upright = a.uv.x == b.uv.x && c.uv.x == d.uv.x && a.uv.y == c.uv.y && b.uv.y == d.uv.y;
  if (!plain || !upright) return std::nullopt;
  return corners;
}

std::array<DrawList::Vertex, 4> CutBox(const DrawList& list, const std::array<int, 4>& corners,
                                       const Rect& kept) {
  const DrawList::Vertex &low = list.vertices[size_t(corners[0])], &high = list.vertices[size_t(corners[3])];
  std::array<DrawList::Vertex, 4> cut;
  for (size_t corner = 0; corner < 4; ++corner) {
    DrawList::Vertex vertex = list.vertices[size_t(corners[corner])];
    const Vec2 to{corner < 2 ? kept.min.x : kept.max.x, corner % 2 == 0 ? kept.min.y : kept.max.y};
    for (int axis = 0; axis < 2; ++axis) {
      if (to[axis] == vertex.position[axis]) continue;
      // With x from 0 to 100 and a cut at 25, this is 0.25, so u moves a quarter of the way. Each
      // axis is worked out alone, which holds only because the texture lies upright.
      const float along = (to[axis] - low.position[axis]) / (high.position[axis] - low.position[axis]);
      vertex.uv[axis] = low.uv[axis] + (high.uv[axis] - low.uv[axis]) * along;
    }
    vertex.position = to;
    cut[corner] = vertex;
  }
  return cut;
}

Within TrianglesWithin(const DrawList& list, const DrawList::Command& command, const Rect& clip,
                       PixelSize frame) {
  // A pixel beyond can paint nothing within.
  const Rect near = clip.Grown(1);
  Within found{.low = INT_MAX};
  double pixels = 0;
  const int end = command.firstIndex + command.indexCount;
  // Where a box would begin at an odd place, a triangle of no area before it.
  const auto pair = [&](int corner) {
    if (found.indices.size() / 3 % 2 == 1) found.indices.insert(found.indices.end(), 3, corner);
  };
  for (int i = command.firstIndex; i + 2 < end; i += 3) {
    const int corners[3]{list.indices[i], list.indices[i + 1], list.indices[i + 2]};
    const Vec2 a = list.vertices[corners[0]].position, b = list.vertices[corners[1]].position,
               c = list.vertices[corners[2]].position;
    const Rect around{glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))};
    const float twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (twice == 0 || around.max.x < near.min.x || around.min.x > near.max.x || around.max.y < near.min.y ||
        around.min.y > near.max.y)
      continue;
    const std::optional<std::array<int, 4>> box =
        i + 5 < end ? UprightBox(list, std::span(list.indices).subspan(size_t(i), 6)) : std::nullopt;
    if (box) {
      const std::span<const int> six = std::span(list.indices).subspan(size_t(i), 6);
      // Together with the loop's own step this passes both triangles, also where the box is
      // dropped just below.
      i += 3;
      // Each of its triangles reaches the whole box.
      const Rect kept = around.Intersection(clip);
      if (kept.empty()) continue;
      pixels += double(kept.width()) * kept.height();
      if (around.min.x < 0 || around.min.y < 0 || around.max.x > float(frame.x) ||
          around.max.y > float(frame.y)) {
        // Counted from the end, until the vertices that the others use are known.
        const int from = -1 - int(found.cut.size());
        const std::array<DrawList::Vertex, 4> cut = CutBox(list, *box, kept);
        found.cut.insert(found.cut.end(), cut.begin(), cut.end());
        // The filler repeats a corner of the cut box itself, so it leaves the range from low to
        // high alone.
        pair(from);
        for (const int index : six)
          found.indices.push_back(from - int(std::ranges::find(*box, index) - box->begin()));
        continue;
      }
      pair(six[0]);
      found.indices.insert(found.indices.end(), six.begin(), six.end());
      found.low = std::min(found.low, std::ranges::min(*box));
      found.high = std::max(found.high, std::ranges::max(*box));
      continue;
    }
    found.indices.insert(found.indices.end(), std::begin(corners), std::end(corners));
    found.low = std::min({found.low, corners[0], corners[1], corners[2]});
    found.high = std::max({found.high, corners[0], corners[1], corners[2]});
    const Vec2 inside = glm::max(around.Intersection(clip).size(), 0.0f);
    // A triangle of area 50 whose surrounding rectangle lies half within the clip counts as 25
    // pixels.
    const float share = inside.x * inside.y / std::max(around.width() * around.height(), 1e-6f);
    pixels += std::abs(twice) / 2 * std::min(share, 1.0f);
  }
  // With no original vertex used, high is still -1, so the cut corners start at 0.
  if (found.low == INT_MAX) found.low = 0;
  const int cutFrom = found.high - found.low + 1;
  // With low 40 and high 47, cutFrom is 8: index 42 becomes 2, and -5, the fifth cut corner,
  // becomes 12.
  for (int& index : found.indices) index = index < 0 ? cutFrom - 1 - index : index - found.low;
  found.pixels = int64_t(pixels);
  return found;
}

}  // namespace engine
