// Where a scene object lies: a rectangle anchored in its parent's, with a pivot, a scale and a rotation.
#pragma once

#include "engine/geometry.h"

namespace engine {

class SceneObject;

/// Local space has its origin at the pivot. World space is the logical screen, in canvas units.
class LayoutRect {
 public:
  enum class Edge : uint8_t { Left, Right, Bottom, Top };

  /// What is stored; all else follows from it and from the parent.
  struct Placement {
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    Vec2 anchoredPosition{0}, sizeDelta{0};
    float depth = 0;
    Vec3 scale{1}, eulerAngles{0};

    bool operator==(const Placement&) const = default;
  };

  LayoutRect() = default;
  LayoutRect(const LayoutRect&) = delete;
  LayoutRect& operator=(const LayoutRect&) = delete;

  const Placement& placement() const { return placement_; }
  void SetPlacement(const Placement& placement);

  Vec2 anchorMin() const { return placement_.anchorMin; }
  Vec2 anchorMax() const { return placement_.anchorMax; }
  Vec2 pivot() const { return placement_.pivot; }
  /// The pivot's offset from its place between the anchors.
  Vec2 anchoredPosition() const { return placement_.anchoredPosition; }
  /// How much larger it is than the space between the anchors.
  Vec2 sizeDelta() const { return placement_.sizeDelta; }
  Vec3 localScale() const { return placement_.scale; }
  /// Degrees. Half a turn about y mirrors.
  Vec3 eulerAngles() const { return placement_.eulerAngles; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetSizeDelta(Vec2 delta);
  void SetLocalScale(Vec3 scale);
  void SetEulerAngles(Vec3 degrees);

  /// The lower left corner relative to the lower left anchor, and the upper right likewise.
  Vec2 offsetMin() const { return anchoredPosition() - sizeDelta() * pivot(); }
  Vec2 offsetMax() const { return offsetMin() + sizeDelta(); }
  void SetOffsets(Vec2 min, Vec2 max);
  /// Anchors at the parent's corners and no offsets.
  void Fill();
  /// Anchors one axis to an edge of the parent, `inset` away from it and `size` long.
  void SetInsetAndSize(Edge edge, float inset, float size);

  Vec2 size() const { return bounds().size(); }
  float width() const { return size().x; }
  float height() const { return size().y; }
  /// Keeps the anchors and the pivot.
  void SetSize(Vec2 size);
  /// The rectangle in local space.
  Rect bounds() const { return BoundsWithin(parentBounds()); }

  /// The pivot in the parent's local space.
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 position);
  /// The pivot in world space.
  Vec2 position() const { return toWorld().origin; }
  void SetPosition(Vec2 position);
  Transform toWorld() const;
  Rect worldBounds() const { return toWorld().Bounds(bounds()); }
  /// A world point in local space; the origin when the object is scaled to nothing.
  Vec2 ToLocal(Vec2 world) const;

  /// For walks down the tree, which know the parent's bounds already.
  Rect BoundsWithin(const Rect& parent) const;
  Transform ToParent(const Rect& parent) const;

 private:
  /// The object whose rectangle this is. A rectangle is only ever made as a member of its object, so it
  /// keeps no pointer back: the object lies at a fixed distance before it.
  SceneObject& owner() const;
  Rect parentBounds() const;
  Vec2 AnchorPoint(const Rect& parent) const;
  template <class T>
  void Set(T Placement::* member, T value);

  Placement placement_;
};

}  // namespace engine
