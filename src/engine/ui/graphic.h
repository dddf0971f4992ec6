// The base of everything that is drawn and can be hit. An object has at most one.
#pragma once

#include "engine/render/painter.h"
#include "engine/scene/component.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) { SetVisibly(color_, color); }
  void SetAlpha(float alpha) { SetColor(color_.WithAlpha(alpha)); }

  /// A custom graphic overrides this, and calls `object().MarkRedraw()` when its looks change.
  virtual void Paint(Painter& painter) const = 0;
  /// Narrows the hit test. `local` lies within the rectangle.
  virtual bool Hits(Vec2 local) const { return true; }
  /// The size it would like on `axis` (0 is x); the height may depend on the width it has.
  virtual float PreferredSize(int axis) const { return rect().size()[axis]; }

  void Present(Appearance& appearance) const override;
  bool DecidesHits() const override { return raycastTarget_; }

  /// Whether it catches the pointer, even when it is fully transparent.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool catches) { SetVisibly(raycastTarget_, catches); }
  /// How far around its rectangle it catches the pointer, for small buttons.
  float hitPadding() const { return hitPadding_; }

 private:
  float hitPadding_ = 0;

 protected:
  Color color_;
  // Last, so that the small fields of a class derived from it fill the bytes after it.
  bool raycastTarget_ = true;

 private:
  TEMPLATE_FIELDS(Graphic, Component, color_, raycastTarget_, hitPadding_)
};

/// Fades its whole subtree, and can let the pointer through it.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { SetVisibly(alpha_, alpha); }
  void Present(Appearance& appearance) const override;
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { SetVisibly(blocksRaycasts_, blocks); }

 private:
  float alpha_ = 1;
  bool blocksRaycasts_ = true;

  TEMPLATE_FIELDS(CanvasGroup, Component, alpha_, blocksRaycasts_)
};

/// Shows its descendants only within its rectangle. It costs nothing.
class RectMask : public Component {
 public:
  void Present(Appearance& appearance) const override;

  TEMPLATE_FIELDS(RectMask, Component)
};

/// Shows its descendants only where its own graphic is opaque. It takes two extra layers, so prefer a
/// `RectMask` or an `Image` with a radius.
class SpriteMask : public Component {
 public:
  void Present(Appearance& appearance) const override;

 private:
  bool showGraphic_ = true;

  TEMPLATE_FIELDS(SpriteMask, Component, showGraphic_)
};

}  // namespace engine
