// Outlines around the origin, and the fans of triangles that fill them, for graphics with their own mesh.
#pragma once

#include "engine/prelude.h"

namespace outlines {

using engine::Mesh;
using Outline = std::vector<Vec2>;

/// Anticlockwise from the right edge: four corners of `segments` + 1 points each.
Outline RoundedRectangle(Vec2 size, float radius, int segments);
/// The first `count` of `segments` points on the unit circle, anticlockwise from the right.
Outline Arc(int count, int segments);
/// The whole part of `share` of `count`.
int ShareOf(int count, float share);

/// Adds a point that is given from the centre of `frame`, over which the sprite is spread.
void AddPoint(Mesh& mesh, const Rect& frame, Vec2 point, Color color);
/// The centre of `frame` and all of `outline`, with triangles up to its point number `drawn`.
Mesh Fan(const Rect& frame, const Outline& outline, int drawn, bool closed, Color color);
Mesh Quad(const Rect& frame, Color color);

}  // namespace outlines
