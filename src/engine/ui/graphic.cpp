/*
 * Each component writes its part into the `Appearance` it is given. `CanvasGroup` multiplies alpha
 * and can only withdraw the pointer, so what was set before still counts.
 */
#include "engine/ui/graphic.h"

#include "engine/render/appearance.h"

namespace engine {

void Graphic::Present(Appearance& appearance) const { appearance.graphic = this; }

void CanvasGroup::Present(Appearance& appearance) const {
  appearance.tint.a *= alpha_;
  appearance.takesPointer &= blocksRaycasts_;
}

void RectMask::Present(Appearance& appearance) const { appearance.clipsToRect = true; }

void SpriteMask::Present(Appearance& appearance) const {
  appearance.clipsToGraphic = true;
  appearance.showGraphic = showGraphic_;
}

}  // namespace engine
