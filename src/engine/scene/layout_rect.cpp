/*
 * Works out where a rectangle lies from its stored placement and its parent's bounds. The setters
 * end in SetPlacement, which drops a placement equal to the old one, stores the rest and tells the
 * owning object. Nothing derived is kept: bounds and world transforms climb the chain of parents
 * at each call, so they cannot go stale but cost more the deeper the object lies.
 */
#include "engine/scene/layout_rect.h"

#include <cstddef>
#include <numbers>

#include "engine/scene/scene_object.h"

namespace engine {

SceneObject& LayoutRect::owner() const {
  // The offset of a member of a class with virtual functions is the compiler's to support, and clang and gcc
  // both do: the class has no virtual base, so the member lies at the same place in every object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  constexpr size_t kPlace = offsetof(SceneObject, rect_);
#pragma GCC diagnostic pop
  return *reinterpret_cast<SceneObject*>(reinterpret_cast<char*>(const_cast<LayoutRect*>(this)) - kPlace);
}

void LayoutRect::SetPlacement(const Placement& placement) {
  if (placement == placement_) return;
  // Taken before the store, while the old values can still be read. Only the distance between the
  // anchors affects the size, so a placement that shifts both equally leaves the layout clean.
  const bool resized = placement.sizeDelta != sizeDelta() ||
                       placement.anchorMax - placement.anchorMin != anchorMax() - anchorMin();
  placement_ = placement;
  if (resized) owner().MarkLayoutDirty();
  if (owner().activeInScene()) owner().MarkMoved();
}

template <class T>
void LayoutRect::Set(T Placement::* member, T value) {
  Placement next = placement_;
  next.*member = value;
  SetPlacement(next);
}

void LayoutRect::SetAnchors(Vec2 min, Vec2 max) {
  Set(&Placement::anchorMin, min);
  Set(&Placement::anchorMax, max);
}

void LayoutRect::SetPivot(Vec2 pivot) { Set(&Placement::pivot, pivot); }
void LayoutRect::SetAnchoredPosition(Vec2 position) { Set(&Placement::anchoredPosition, position); }
void LayoutRect::SetSizeDelta(Vec2 delta) { Set(&Placement::sizeDelta, delta); }
void LayoutRect::SetLocalScale(Vec3 scale) { Set(&Placement::scale, scale); }
void LayoutRect::SetEulerAngles(Vec3 degrees) { Set(&Placement::eulerAngles, degrees); }

void LayoutRect::SetOffsets(Vec2 min, Vec2 max) {
  SetSizeDelta(max - min);
  // Offsets 10 and 110 with pivot 0.5 give a size delta of 100 and a position of 10 + 50 = 60,
  // from which offsetMin() gets back 60 - 50 = 10.
  SetAnchoredPosition(min + (max - min) * pivot());
}

void LayoutRect::Fill() {
  SetAnchors({0, 0}, {1, 1});
  SetOffsets({0, 0}, {0, 0});
}

void LayoutRect::SetInsetAndSize(Edge edge, float inset, float size) {
  const int axis = edge == Edge::Left || edge == Edge::Right ? 0 : 1;
  const bool far = edge == Edge::Right || edge == Edge::Top;
  Placement next = placement_;
  next.anchorMin[axis] = next.anchorMax[axis] = far ? 1 : 0;
  next.sizeDelta[axis] = size;
  // At a far edge, inset 10, size 100 and pivot 0.5 give -110 + 50 = -60, so the rectangle spans
  // -110 to -10 from that edge.
  next.anchoredPosition[axis] = (far ? -inset - size : inset) + size * next.pivot[axis];
  SetPlacement(next);
}

void LayoutRect::SetSize(Vec2 size) {
  // Undoes the sum in BoundsWithin: for a size of 150 in a parent 200 wide with anchors 0 and 1,
  // the delta is -50.
  SetSizeDelta(size - parentBounds().size() * (anchorMax() - anchorMin()));
}

Vec3 LayoutRect::localPosition() const {
  return {AnchorPoint(parentBounds()) + anchoredPosition(), placement_.depth};
}

void LayoutRect::SetLocalPosition(Vec3 position) {
  placement_.depth = position.z;
  SetAnchoredPosition(Vec2(position) - AnchorPoint(parentBounds()));
}

void LayoutRect::SetPosition(Vec2 position) {
  const Ref<SceneObject> parent = owner().parent();
  SetLocalPosition({parent ? parent->rect().ToLocal(position) : position, placement_.depth});
}

Transform LayoutRect::toWorld() const {
  const Transform local = ToParent(parentBounds());
  // The local transform applies first and the parent's after it, up to the object that has no
  // parent.
  return owner().parent_ ? owner().parent_->rect().toWorld() * local : local;
}

Vec2 LayoutRect::ToLocal(Vec2 world) const {
  const std::optional<Transform> inverse = toWorld().Inverse();
  return inverse ? inverse->Point(world) : Vec2(0);
}

Rect LayoutRect::BoundsWithin(const Rect& parent) const {
  const Vec2 size = parent.size() * (anchorMax() - anchorMin()) + sizeDelta();
  // The pivot is the origin, so a width of 100 with pivot 0.25 runs from -25 to 75.
  return {-size * pivot(), size - size * pivot()};
}

Transform LayoutRect::ToParent(const Rect& parent) const {
  Transform transform{{1, 0}, {0, 1}, AnchorPoint(parent) + anchoredPosition()};
  if (eulerAngles() != Vec3(0)) {
    // Turns about z, then x, then y, seen from the front without perspective.
    const Vec3 a = eulerAngles() * (std::numbers::pi_v<float> / 180);
    const float sinZ = std::sin(a.z), cosZ = std::cos(a.z), cosX = std::cos(a.x), cosY = std::cos(a.y);
    const float shear = std::sin(a.x) * std::sin(a.y);
    // Each is the image of a local unit axis with its depth dropped. Half a turn about y makes
    // cosY -1 and x about (-1, 0), which is the mirroring.
    transform.x = {cosY * cosZ + shear * sinZ, cosX * sinZ};
    transform.y = {shear * cosZ - cosY * sinZ, cosX * cosZ};
  }
  // Scaling the turned axes is the same as scaling in local space before the turn, so the scale
  // follows the object's own axes.
  transform.x *= placement_.scale.x;
  transform.y *= placement_.scale.y;
  return transform;
}

Rect LayoutRect::parentBounds() const { return owner().parent_ ? owner().parent_->rect().bounds() : Rect(); }

Vec2 LayoutRect::AnchorPoint(const Rect& parent) const {
  return parent.min + parent.size() * (anchorMin() + (anchorMax() - anchorMin()) * pivot());
}

}  // namespace engine
