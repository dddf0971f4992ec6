// Edges, positions and sizes of a rectangle that make sense only for some anchors, and changes of pivot or
// anchors that leave it where it is. Every setter returns the rectangle.
#pragma once

#include "engine/prelude.h"

namespace Extensions::Transformation {

class RectTransformExtension {
 public:
  /// An absent coordinate keeps its value.
  using Coordinate = std::optional<float>;

  static bool AnchorsXTogether(const LayoutRect& rect) { return Together(rect, 0); }
  static bool AnchorsYTogether(const LayoutRect& rect) { return Together(rect, 1); }

  // Positions and sizes need anchors that are together on their axis, and edges need them apart.
  // Otherwise a getter throws `std::logic_error`, and a setter does nothing.
  static float GetPosX(const LayoutRect& rect) { return If(Together(rect, 0), rect.anchoredPosition().x); }
  static float GetPosY(const LayoutRect& rect) { return If(Together(rect, 1), rect.anchoredPosition().y); }
  static float GetWidth(const LayoutRect& rect) { return If(Together(rect, 0), rect.sizeDelta().x); }
  static float GetHeight(const LayoutRect& rect) { return If(Together(rect, 1), rect.sizeDelta().y); }
  static float GetLeft(const LayoutRect& rect) { return If(!Together(rect, 0), rect.offsetMin().x); }
  static float GetRight(const LayoutRect& rect) { return If(!Together(rect, 0), -rect.offsetMax().x); }
  static float GetBottom(const LayoutRect& rect) { return If(!Together(rect, 1), rect.offsetMin().y); }
  static float GetTop(const LayoutRect& rect) { return If(!Together(rect, 1), -rect.offsetMax().y); }
  static LayoutRect& SetPosX(LayoutRect& rect, float posX) { return SetPosition(rect, 0, posX); }
  static LayoutRect& SetPosY(LayoutRect& rect, float posY) { return SetPosition(rect, 1, posY); }
  static LayoutRect& SetWidth(LayoutRect& rect, float width) {
    return Together(rect, 0) ? SetLogicalWidth(rect, width) : rect;
  }
  static LayoutRect& SetHeight(LayoutRect& rect, float height) {
    return Together(rect, 1) ? SetLogicalHeight(rect, height) : rect;
  }
  static LayoutRect& SetLeft(LayoutRect& rect, float left) { return SetLowEdge(rect, 0, left); }
  static LayoutRect& SetRight(LayoutRect& rect, float right) { return SetHighEdge(rect, 0, right); }
  static LayoutRect& SetBottom(LayoutRect& rect, float bottom) { return SetLowEdge(rect, 1, bottom); }
  static LayoutRect& SetTop(LayoutRect& rect, float top) { return SetHighEdge(rect, 1, top); }

  // For any anchors.
  static float GetPosZ(const LayoutRect& rect) { return rect.localPosition().z; }
  static float GetLogicalWidth(const LayoutRect& rect) { return rect.width(); }
  static float GetLogicalHeight(const LayoutRect& rect) { return rect.height(); }
  static LayoutRect& SetPosZ(LayoutRect& rect, float posZ);
  static LayoutRect& SetLogicalWidth(LayoutRect& rect, float width);
  static LayoutRect& SetLogicalHeight(LayoutRect& rect, float height);

  // With `asIs` the rectangle stays in place; for anchors, to the nearest whole unit.
  static LayoutRect& SetPivot(LayoutRect& rect, Coordinate x, Coordinate y, bool asIs = true);
  static LayoutRect& SetAnchorMin(LayoutRect& rect, Coordinate x, Coordinate y, bool asIs = true);
  static LayoutRect& SetAnchorMax(LayoutRect& rect, Coordinate x, Coordinate y, bool asIs = true);
  static LayoutRect& SetPivotAsIs(LayoutRect& rect, Coordinate x, Coordinate y) {
    return SetPivot(rect, x, y);
  }
  static LayoutRect& SetAnchorMinAsIs(LayoutRect& rect, Coordinate x, Coordinate y) {
    return SetAnchorMin(rect, x, y);
  }
  static LayoutRect& SetAnchorMaxAsIs(LayoutRect& rect, Coordinate x, Coordinate y) {
    return SetAnchorMax(rect, x, y);
  }

  /// The rectangle of an object that exists and has a parent. Throws `std::logic_error` for any other.
  static LayoutRect& Validate(const Ref<SceneObject>& object);
  /// The whole scene is one flat canvas, so every rectangle snaps.
  static bool ShouldDoIntSnapping(const LayoutRect& rect) { return true; }
  /// Its lower left corner in its parent's local space.
  static Vec2 GetRectReferenceCorner(const LayoutRect& rect);
  /// `point` is in world space.
  static bool Contains(const LayoutRect& rect, Vec2 point);
  static bool Inside(Vec2 point, const LayoutRect& rect) { return Contains(rect, point); }
  /// Whether a corner of either lies in the other. Two that merely cross do not count.
  static bool OverLaps(const LayoutRect& rect, const LayoutRect& other);

 private:
  static bool Together(const LayoutRect& rect, int axis) {
    return rect.anchorMin()[axis] == rect.anchorMax()[axis];
  }
  static float If(bool condition, float value);
  static LayoutRect& SetPosition(LayoutRect& rect, int axis, float position);
  static LayoutRect& SetLowEdge(LayoutRect& rect, int axis, float inset);
  static LayoutRect& SetHighEdge(LayoutRect& rect, int axis, float inset);
};

}  // namespace Extensions::Transformation

using Extensions::Transformation::RectTransformExtension;
