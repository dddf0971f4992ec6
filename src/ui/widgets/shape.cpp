/*
 * Builds a triangle mesh for the chosen shape, and uses the same construction to paint and to test
 * the pointer, so that both agree. Circle and ring share one outline, which the fill share cuts
 * short. Building also clamps the settings it uses, which is why they are mutable.
 */
#include "ui/widgets/shape.h"

namespace UIExtend {

using engine::Mesh;
using outlines::Outline;

REGISTER_COMPONENT(Shape);

int ContainmentHelper::RayCrossCount(Vec2 localPoint, std::span<const Vec2> vertices) {
  int crossed = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec2 a = vertices[i], b = vertices[(i + 1) % vertices.size()];
    // An end at the point's own height counts as below, so a corner shared by two edges is not
    // counted twice. Level edges are skipped here, which keeps the division below from dividing by
    // zero.
    if ((a.y <= localPoint.y) == (b.y <= localPoint.y)) continue;
    // The edge from (0, 0) to (4, 2) has x 2 at height 1: a point at x 1 crosses it, one at x 3
    // does not.
    if (localPoint.x < (b.x - a.x) * (localPoint.y - a.y) / (b.y - a.y) + a.x) ++crossed;
  }
  return crossed;
}

void Shape::SetNativeSize() {
  if (!texture_) return;
  // With both anchors in one place, the size delta is the size itself.
  rect().SetAnchors(rect().anchorMin(), rect().anchorMin());
  rect().SetSizeDelta(texture_->size());
}

Mesh Shape::BuildMesh() const {
  if (rect().bounds().empty()) return outlines::Quad(rect().bounds(), color_);
  fillPercent_ = Clamp01(fillPercent_);
  switch (type_) {
    case ShapeType::RoundedRectangle:
      return BuildRoundedRectangle();
    case ShapeType::Circle: {
      const Outline outline = CircleOutline();
      return outlines::Fan(frame(), outline, static_cast<int>(outline.size()), whole(), color_);
    }
    case ShapeType::Ring:
      return BuildRing();
    default:
      return outlines::Quad(frame(), color_);
  }
}

void Shape::Paint(engine::Painter& painter) const { painter.Triangles(BuildMesh(), texture_.get(), frame()); }

// By its triangles, since an outline through the centre would miss the one that closes a whole fan.
bool Shape::Hits(Vec2 local) const {
  const Mesh mesh = BuildMesh();
  const auto corner = [&](size_t i) { return mesh.vertices[mesh.indices[i]].position; };
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    if (ContainmentHelper::Contains(local, std::array{corner(i), corner(i + 1), corner(i + 2)})) return true;
  }
  return false;
}

Rect Shape::frame() const {
  const Rect bounds = rect().bounds();
  return squared_ ? Rect::Around(bounds.center(), Vec2(std::min(bounds.width(), bounds.height()))) : bounds;
}

Mesh Shape::BuildRoundedRectangle() const {
  // Four corners share the limit, so each has at most 100 / 4 = 25 segments.
  segments_ = std::clamp(segments_, 1, SegmentsMaxValue / 4);
  roundedCornerOuterRadius_ = std::max(roundedCornerOuterRadius_, 0.0f);
  const Vec2 size = frame().size();
  // Half the shorter side is the most that two corners can share: at 200 by 60, a radius of 40
  // becomes 30.
  const float radius = std::min({roundedCornerOuterRadius_, size.x / 2, size.y / 2});
  Outline outline = outlines::RoundedRectangle(size, radius, segments_);
  const int drawn = outlines::ShareOf(static_cast<int>(outline.size()), fillPercent_);
  outline.resize(drawn);
  return outlines::Fan(frame(), outline, drawn, whole(), color_);
}

Outline Shape::CircleOutline() const {
  segments_ = std::clamp(segments_, 3, SegmentsMaxValue);
  // A partial arc needs one point more than it has segments: 0.75 of 64 takes 48 + 1 = 49. A whole
  // one stops at 64, since another point would repeat the first.
  Outline outline =
      outlines::Arc(std::min(segments_, outlines::ShareOf(segments_, fillPercent_) + 1), segments_);
  // Swapping x and y makes it run clockwise from the top.
  const Vec2 radii = frame().size() / 2.0f;
  for (Vec2& point : outline) point = Vec2(point.y, point.x) * radii;
  return outline;
}

Mesh Shape::BuildRing() const {
  nonHollowPercent_ = Clamp01(nonHollowPercent_);
  const Outline outline = CircleOutline();
  const Rect area = frame();
  Mesh mesh;
  // The outer points come first, then the inner ones, so k and n + k lie at the same angle. A
  // thickness of 0.2 puts the inner ones at 0.8.
  for (const float scale : {1.0f, 1 - nonHollowPercent_}) {
    for (const Vec2& point : outline) outlines::AddPoint(mesh, area, point * scale, color_);
  }
  const int n = static_cast<int>(outline.size());
  // A whole ring also joins its last point to its first; a partial one stays open.
  for (int k = 0; k < (whole() ? n : n - 1); ++k) {
    const int next = (k + 1) % n;
    mesh.AddTriangle(k, next, n + k);
    mesh.AddTriangle(n + k, next, n + next);
  }
  return mesh;
}

}  // namespace UIExtend
