// The geometry of a row of pages. The pages are the children of a content, and the centre is that of the
// content's parent. An axis is 0 for x and 1 for y; a column has its first page at the top.
#pragma once

#include "engine/prelude.h"

namespace paging {

enum class Towards : int8_t { Start = -1, End = 1 };

/// The axis of a view with these two flags: x when it has both, and nothing when it has neither.
template <class View>
std::optional<int> AxisOf(const View& view) {
  if (!view.horizontal && !view.vertical) return std::nullopt;
  return view.horizontal ? 0 : 1;
}

/// Whether a drag in `direction` runs mainly the way that `view` moves.
template <class View>
bool MovesAlong(const View& view, Vec2 direction) {
  return std::abs(direction.x) >= std::abs(direction.y) ? view.horizontal : view.vertical;
}

/// The way that the view travels when its content moves by `shift`, which is not 0.
inline Towards TravelOf(float shift, int axis) {
  return (shift < 0) == (axis == 0) ? Towards::End : Towards::Start;
}

/// How far the middle of `page` lies from the centre.
float OffsetOf(const SceneObject& page, int axis);
/// The same in lengths of the page, from 0 to at most 1.
float DistanceOf(const SceneObject& page, int axis);
/// Moves the content so that `page` lies at `offset`.
void Place(const SceneObject& page, int axis, float offset = 0);
void Shift(SceneObject& content, int axis, float by);

/// The shown page that is nearest to `offset`; of two, the earlier.
Ref<SceneObject> Nearest(const SceneObject& content, int axis, float offset = 0);
/// The next shown page on that side, if there is one.
Ref<SceneObject> Neighbour(const SceneObject& page, Towards side);
/// The first or the last page.
Ref<SceneObject> Outermost(const SceneObject& content, Towards side);
/// Lengthens the row on that side by the page from its other end. The rest keep their place on screen.
void Extend(SceneObject& content, int axis, Towards side);

}  // namespace paging
