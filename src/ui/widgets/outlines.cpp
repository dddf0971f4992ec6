/*
 * Makes outlines as points around the origin and turns them into meshes. Fan places those points
 * around the centre of a frame, and AddPoint works out where each falls on the sprite.
 */
#include "ui/widgets/outlines.h"

#include <numbers>

namespace outlines {
namespace {

// 0 points right and 0.25 straight up.
Vec2 Direction(float turns) {
  const float angle = 2 * std::numbers::pi_v<float> * turns;
  return {std::cos(angle), std::sin(angle)};
}

}  // namespace

Outline RoundedRectangle(Vec2 size, float radius, int segments) {
  const Vec2 corners[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  Outline outline;
  for (int corner = 0; corner < 4; ++corner) {
    // A size of 100 by 60 with radius 10 puts the first centre at (40, 20).
    const Vec2 center = corners[corner] * (size / 2.0f - radius);
    for (int i = 0; i <= segments; ++i) {
      // With 10 segments, corner 1 runs from 10/40 to 20/40 of a turn. Its first point has the
      // direction of the previous corner's last but another centre, and the straight side lies
      // between them.
      outline.push_back(center + radius * Direction(float(corner * segments + i) / float(4 * segments)));
    }
  }
  return outline;
}

Outline Arc(int count, int segments) {
  Outline outline;
  for (int i = 0; i < count; ++i) outline.push_back(Direction(float(i) / float(segments)));
  return outline;
}

// Rounds down: 0.99 of 40 is 39.
int ShareOf(int count, float share) { return static_cast<int>(static_cast<float>(count) * Clamp01(share)); }

void AddPoint(Mesh& mesh, const Rect& frame, Vec2 point, Color color) {
  // An empty frame has no size to divide by, so its points take the middle of the sprite.
  mesh.AddVertex(frame.center() + point, color, frame.empty() ? Vec2(0.5f) : point / frame.size() + 0.5f);
}

// The centre is vertex 0, so outline point k is vertex k, counted from 1. Four drawn points make 3
// triangles, and closing adds the one from point 4 back to 1. drawn must not exceed the outline's
// size.
Mesh Fan(const Rect& frame, const Outline& outline, int drawn, bool closed, Color color) {
  Mesh mesh;
  AddPoint(mesh, frame, {0, 0}, color);
  for (const Vec2& point : outline) AddPoint(mesh, frame, point, color);
  for (int k = 1; k < drawn; ++k) mesh.AddTriangle(k, 0, k + 1);
  if (closed && drawn > 0) mesh.AddTriangle(drawn, 0, 1);
  return mesh;
}

Mesh Quad(const Rect& frame, Color color) {
  Mesh mesh;
  for (const Vec2& uv : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
    mesh.AddVertex(frame.min + uv * frame.size(), color, uv);
  }
  // The two triangles share the diagonal from lower left to upper right.
  mesh.indices = {0, 1, 2, 2, 3, 0};
  return mesh;
}

}  // namespace outlines
