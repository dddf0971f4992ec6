/*
 * Each image makes an outline around its centre and has it filled as a fan, except the chart,
 * which is built from strips. MeshImage then paints the mesh with the sprite, or falls back to the
 * ordinary image.
 */
#include "ui/widgets/mesh_images.h"

#include "ui/widgets/outlines.h"

using engine::Mesh;
using outlines::Outline;

REGISTER_COMPONENT(RoundRectangleImage);
REGISTER_COMPONENT(CircleImage);
REGISTER_COMPONENT(CustomImage);
REGISTER_COMPONENT(BrokenLineImage);

void MeshImage::Paint(engine::Painter& painter) const {
  const Mesh mesh = BuildMesh();
  if (mesh.vertices.empty()) return Image::Paint(painter);
  painter.Triangles(mesh, sprite());
}

Mesh RoundRectangleImage::BuildMesh() const {
  // At least one segment, since the outline divides by their number.
  const Outline outline = outlines::RoundedRectangle(rect().size(), static_cast<float>(roundRectangleRadius),
                                                     std::max(segements, 1));
  // 10 segments give 44 outline points, so a fillPercent of 0.5 draws up to point 22.
  const int drawn = outlines::ShareOf(static_cast<int>(outline.size()), fillPercent);
  return outlines::Fan(rect().bounds(), outline, drawn, fillPercent >= 1, color_);
}

Mesh CircleImage::BuildMesh() const {
  // 40 segments at 0.25 give 10 points and 9 triangles, as the fan closes only at a full 1.
  const int drawn = outlines::ShareOf(segements, fillPercent);
  const float radius = std::min(rect().width(), rect().height()) / 2;
  Outline outline = outlines::Arc(drawn, segements);
  // Arc lies on the unit circle; half the shorter side makes it fit the rectangle.
  for (Vec2& point : outline) point *= radius;
  return outlines::Fan(rect().bounds(), outline, drawn, fillPercent >= 1, color_);
}

Mesh CustomImage::BuildMesh() const {
  // The fan would add its centre even without points, and a mesh with a vertex is not replaced by
  // the ordinary image.
  if (allPoints.empty()) return {};
  const Rect frame = rect().bounds();
  Outline outline = allPoints;
  for (Vec2& point : outline) point *= frame.size();
  return outlines::Fan(frame, outline, static_cast<int>(outline.size()), true, color_);
}

Mesh BrokenLineImage::BuildMesh() const {
  // Both are divisors below.
  if (width == 0 || height == 0) return {};
  const Rect frame = rect().bounds();
  Mesh mesh;
  const auto add = [&](Vec2 point) {
    const Vec2 share = point / Vec2(width, height);
    return mesh.AddVertex(frame.min + share * frame.size(), color_, share);
  };
  // These come first, so that a point's index in allPoints is also its vertex index.
  for (const Vec2& point : allPoints) add(point);

  const int n = static_cast<int>(allPoints.size());
  // Goes from the last point of the line back to its second, with two triangles for each strip.
  // For 5 points, top 3 uses foot 4 and a new foot 5 under point 2; top 2 then uses foot 5 and
  // ends at foot 0.
  for (int top = n - 2, foot = n - 1; top >= 2; --top) {
    const int footBefore = top == 2 ? 0 : add({allPoints[top - 1].x, 0});
    mesh.AddTriangle(top, foot, footBefore);
    mesh.AddTriangle(top, footBefore, top - 1);
    foot = footBefore;
  }
  return mesh;
}
