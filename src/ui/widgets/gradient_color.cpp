/*
 * Puts the component into the appearance as its tint, and blends its colours for the place it is
 * asked about.
 */
#include "ui/widgets/gradient_color.h"

#include "engine/render/appearance.h"

namespace UiEffect {

REGISTER_COMPONENT(GradientColor);

void GradientColor::Present(engine::Appearance& appearance) const { appearance.vertexTint = this; }

Color GradientColor::TintAt(Vec2 at) const {
  Color tint;
  if (direction_ != Direction::Horizontal) tint = Lerp(colorBottom_, colorTop_, at.y);
  // For Both, this multiplies into the vertical blend.
  if (direction_ != Direction::Vertical) tint = tint * Lerp(colorLeft_, colorRight_, at.x);
  return tint;
}

}  // namespace UiEffect
