// A rectangle that shades through a list of colours, in bands of equal width.
//
//   <IsometricGradient name="sky" at="fill" colors="#3A7BD5; #9BE2FE; #FFF3D6"/>
#pragma once

#include "engine/prelude.h"

namespace CustomUI {

class IsometricGradient : public Graphic {
 public:
  /// From the top down, or else from left to right.
  bool Vertically() const { return vertically_; }
  void SetVertically(bool vertically) { SetVisibly(vertically_, vertically); }
  /// Without any, it takes the graphic's own colour.
  const std::vector<Color>& Colors() const { return colors_; }
  void SetColors(const std::vector<Color>& colors) { SetVisibly(colors_, colors); }

  engine::Mesh BuildMesh() const;
  void Paint(engine::Painter& painter) const override { painter.Triangles(BuildMesh()); }

 private:
  bool vertically_ = true;
  std::vector<Color> colors_{Color::Rgb(0xFFFF00), Color::Rgb(0xFF00FF)};

  TEMPLATE_FIELDS(IsometricGradient, Graphic, vertically_, colors_)
};

}  // namespace CustomUI
