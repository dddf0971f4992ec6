/*
 * Builds a strip with two vertices for each colour and two triangles for each band between
 * neighbouring colours.
 */
#include "ui/widgets/isometric_gradient.h"

#include "ui/widgets/outlines.h"

namespace CustomUI {

REGISTER_COMPONENT(IsometricGradient);

engine::Mesh IsometricGradient::BuildMesh() const {
  const Rect frame = rect().bounds();
  // A single colour would make 0 bands, by which along would be divided.
  if (colors_.size() < 2) return outlines::Quad(frame, colors_.empty() ? color_ : colors_.front());

  engine::Mesh mesh;
  const int bands = static_cast<int>(colors_.size()) - 1;
  for (int i = 0; i <= bands; ++i) {
    const float along = float(i) / float(bands);
    for (const float across : {0.0f, 1.0f}) {
      // Going down, three colours lie at heights 1, 0.5 and 0, hence the 1 - along.
      const Vec2 uv = vertically_ ? Vec2(across, 1 - along) : Vec2(along, across);
      mesh.AddVertex(frame.min + uv * frame.size(), colors_[i], uv);
    }
  }
  // Each colour added two vertices, so band i starts at vertex 2 * i.
  for (int first = 0; first < 2 * bands; first += 2) {
    mesh.AddTriangle(first, first + 1, first + 2);
    mesh.AddTriangle(first + 2, first + 1, first + 3);
  }
  return mesh;
}

}  // namespace CustomUI
