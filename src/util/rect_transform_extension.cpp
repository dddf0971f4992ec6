/*
 * Moves, resizes and re-anchors layout rectangles, and tests them against points and each other.
 * Setters for one axis rebuild a whole vector with one component replaced, so the other axis keeps
 * its value. The pivot and anchor setters change the rectangle first, measure what that did, and
 * then correct its position or offsets. The hit tests work through world space, so rectangles
 * under different parents can be compared.
 */
#include "util/rect_transform_extension.h"

namespace Extensions::Transformation {
namespace {

using Coordinate = RectTransformExtension::Coordinate;

Vec2 With(Vec2 vector, int axis, float value) {
  // Axis 0 is x and 1 is y.
  vector[axis] = value;
  return vector;
}

Vec2 Overlaid(Vec2 vector, Coordinate x, Coordinate y) {
  return {x.value_or(vector.x), y.value_or(vector.y)};
}

/// Sets the anchors, and gives how much that grew the rectangle, in whole units; halves go to the even one.
Vec2 Reanchor(LayoutRect& rect, Vec2 min, Vec2 max) {
  const Vec2 before = rect.size();
  rect.SetAnchors(min, max);
  const Vec2 growth = rect.size() - before;
  return {std::nearbyint(growth.x), std::nearbyint(growth.y)};
}

bool HasCornerIn(const LayoutRect& rect, const LayoutRect& other) {
  const Rect bounds = rect.bounds();
  const std::array corners{bounds.min, Vec2(bounds.min.x, bounds.max.y), bounds.max,
                           Vec2(bounds.max.x, bounds.min.y)};
  // Each corner goes from this rectangle's space to the world, and `Contains` takes it on into the
  // other's space.
  return std::ranges::any_of(corners, [&](Vec2 corner) {
    return RectTransformExtension::Contains(other, rect.toWorld().Point(corner));
  });
}

}  // namespace

LayoutRect& RectTransformExtension::SetPosZ(LayoutRect& rect, float posZ) {
  rect.SetLocalPosition({Vec2(rect.localPosition()), posZ});
  return rect;
}

LayoutRect& RectTransformExtension::SetLogicalWidth(LayoutRect& rect, float width) {
  rect.SetSize({width, rect.height()});
  return rect;
}

LayoutRect& RectTransformExtension::SetLogicalHeight(LayoutRect& rect, float height) {
  rect.SetSize({rect.width(), height});
  return rect;
}

LayoutRect& RectTransformExtension::SetPivot(LayoutRect& rect, Coordinate x, Coordinate y, bool asIs) {
  // Has to be read before the pivot changes. If the corner goes from (10, 20) to (-40, 20), the
  // position is shifted by (50, 0).
  const Vec2 corner = GetRectReferenceCorner(rect);
  rect.SetPivot(Overlaid(rect.pivot(), x, y));
  if (asIs) rect.SetAnchoredPosition(rect.anchoredPosition() + corner - GetRectReferenceCorner(rect));
  return rect;
}

LayoutRect& RectTransformExtension::SetAnchorMin(LayoutRect& rect, Coordinate x, Coordinate y, bool asIs) {
  const Vec2 growth = Reanchor(rect, Overlaid(rect.anchorMin(), x, y), rect.anchorMax());
  // Growth is taken back from the low side: 100 units wider means a low offset raised by 100.
  // `SetAnchorMax` lowers the high offset instead.
  if (asIs) rect.SetOffsets(rect.offsetMin() + growth, rect.offsetMax());
  return rect;
}

LayoutRect& RectTransformExtension::SetAnchorMax(LayoutRect& rect, Coordinate x, Coordinate y, bool asIs) {
  const Vec2 growth = Reanchor(rect, rect.anchorMin(), Overlaid(rect.anchorMax(), x, y));
  if (asIs) rect.SetOffsets(rect.offsetMin(), rect.offsetMax() - growth);
  return rect;
}

LayoutRect& RectTransformExtension::Validate(const Ref<SceneObject>& object) {
  // Checked first, as the next test reads the object.
  if (!object) throw std::logic_error("这个矩形变换的引用为空！");
  if (!object->parent()) throw std::logic_error("这个矩形变换没有父变换！");
  return object->rect();
}

Vec2 RectTransformExtension::GetRectReferenceCorner(const LayoutRect& rect) {
  return Vec2(rect.localPosition()) + rect.ToParent({}).Direction(rect.bounds().min);
}

bool RectTransformExtension::Contains(const LayoutRect& rect, Vec2 point) {
  const std::optional<engine::Transform> toLocal = rect.toWorld().Inverse();
  // A transform without an inverse, such as a scale of zero, contains no point.
  return toLocal && rect.bounds().Contains(toLocal->Point(point));
}

bool RectTransformExtension::OverLaps(const LayoutRect& rect, const LayoutRect& other) {
  return HasCornerIn(rect, other) || HasCornerIn(other, rect);
}

float RectTransformExtension::If(bool condition, float value) {
  if (!condition) throw std::logic_error("这个矩形变换不满足获取这个值的条件。");
  return value;
}

LayoutRect& RectTransformExtension::SetPosition(LayoutRect& rect, int axis, float position) {
  if (Together(rect, axis)) rect.SetAnchoredPosition(With(rect.anchoredPosition(), axis, position));
  return rect;
}

LayoutRect& RectTransformExtension::SetLowEdge(LayoutRect& rect, int axis, float inset) {
  if (!Together(rect, axis)) rect.SetOffsets(With(rect.offsetMin(), axis, inset), rect.offsetMax());
  return rect;
}

LayoutRect& RectTransformExtension::SetHighEdge(LayoutRect& rect, int axis, float inset) {
  // The inset counts inwards from the high side, so 10 is stored as -10, and the getters turn the
  // sign back.
  if (!Together(rect, axis)) rect.SetOffsets(rect.offsetMin(), With(rect.offsetMax(), axis, -inset));
  return rect;
}

}  // namespace Extensions::Transformation
