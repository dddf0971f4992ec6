// Images that cut their sprite to a mesh of their own. After changing a field of one that is on show,
// call `object().MarkRedraw()`. For plain round corners, the radius of an Image has smoother edges.
#pragma once

#include "engine/prelude.h"

class MeshImage : public Image {
 public:
  /// Without vertices, it is drawn as an ordinary image.
  virtual engine::Mesh BuildMesh() const = 0;
  void Paint(engine::Painter& painter) const override;

  TEMPLATE_FIELDS(MeshImage, Image)
};

class RoundRectangleImage : public MeshImage {
 public:
  engine::Mesh BuildMesh() const override;

  /// Of one corner.
  int segements = 10;
  int roundRectangleRadius = 1;
  float fillPercent = 1;

  TEMPLATE_FIELDS(RoundRectangleImage, MeshImage, segements, roundRectangleRadius, fillPercent)
};

/// A circle, or a pie that runs anticlockwise from the right.
class CircleImage : public MeshImage {
 public:
  engine::Mesh BuildMesh() const override;

  int segements = 40;
  float fillPercent = 1;

  TEMPLATE_FIELDS(CircleImage, MeshImage, segements, fillPercent)
};

/// A polygon, all of which can be seen from the centre.
class CustomImage : public MeshImage {
 public:
  engine::Mesh BuildMesh() const override;

  /// From the centre, in sizes of the rectangle: (0.5, 0.5) is its upper right corner.
  std::vector<Vec2> allPoints;

  TEMPLATE_FIELDS(CustomImage, MeshImage, allPoints)
};

/// The area under the line of a chart.
class BrokenLineImage : public MeshImage {
 public:
  engine::Mesh BuildMesh() const override;

  /// The size of the space that the points lie in, which is stretched over the rectangle. A template sets
  /// them on a nameless element, since on a named one they would size the object too.
  float height = 0, width = 0;
  /// The line, after the foot of its first point and before the foot of its last.
  std::vector<Vec2> allPoints;

  TEMPLATE_FIELDS(BrokenLineImage, MeshImage, height, width, allPoints)
};
