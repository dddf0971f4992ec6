// A sprite or, without one, a box of plain colour. Either can have round corners, a rim and a shadow.
#pragma once

#include "engine/ui/graphic.h"

namespace engine {

BOOST_DEFINE_FIXED_ENUM_CLASS(ImageFit, uint8_t, Stretch, Contain, Cover)
/// The direction in which `fillAmount` uncovers the image. `Radial` runs clockwise from the top.
BOOST_DEFINE_FIXED_ENUM_CLASS(ImageFill, uint8_t, None, Rightwards, Leftwards, Upwards, Downwards, Radial)

class Image : public Graphic {
 public:
  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { SetVisibly(fillAmount_, Clamp01(amount)); }
  void SetRadius(float radius) { SetVisibly(radius_, radius); }
  void SetRimColor(Color color) { SetVisibly(rimColor_, color); }
  /// Takes the sprite's own size.
  void SetNativeSize();

  void Paint(Painter& painter) const override;
  float PreferredSize(int axis) const override;

 private:
  void PaintSprite(Painter& painter, const Rect& area) const;
  Rect Filled(const Rect& area) const;

  // The bytes first, where they fill the graphic's last word: a board holds hundreds of images.
  /// How a sprite without borders takes the rectangle. One with borders is sliced, at `sliceScale`.
  ImageFit fit_ = ImageFit::Stretch;
  ImageFill fill_ = ImageFill::None;
  /// For an image whose sprite comes from code: show nothing, not a box, while there is none.
  bool spriteOnly_ = false;
  SpritePtr sprite_;
  float sliceScale_ = 1;
  float fillAmount_ = 1;
  float radius_ = 0;
  float rim_ = 0;
  /// The darker edge below a raised box.
  float lip_ = 0;
  /// How far the shadow spreads.
  float shadow_ = 0;
  Color rimColor_;
  Color shadowColor_ = Color::Rgb(0x2E3550).WithAlpha(0.18f);

  TEMPLATE_FIELDS(Image, Graphic, sprite_, fit_, sliceScale_, fill_, fillAmount_, radius_, rim_, rimColor_,
                  lip_, shadow_, shadowColor_, spriteOnly_)
};

}  // namespace engine
