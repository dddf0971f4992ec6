// Shades the graphic of its object from one colour to another. The graphic's own colour is multiplied in.
#pragma once

#include "engine/prelude.h"

namespace UiEffect {

// It is its own tint: Present hands this component over, and TintAt reads the colours as they are
// when it is called.
class GradientColor : public Component, public engine::VertexTint {
 public:
  // Vertical reads only bottom and top, Horizontal only left and right, and Both multiplies the
  // two blends.
  enum class Direction : uint8_t { Vertical, Horizontal, Both };
  // Boost.Describe knows only the names listed here, so a new direction has to be added to this
  // line too.
  BOOST_DESCRIBE_NESTED_ENUM(Direction, Vertical, Horizontal, Both)

  Color colorTop() const { return colorTop_; }
  Color colorBottom() const { return colorBottom_; }
  Color colorLeft() const { return colorLeft_; }
  Color colorRight() const { return colorRight_; }
  Direction direction() const { return direction_; }
  void SetColorTop(Color color) { SetVisibly(colorTop_, color); }
  void SetColorBottom(Color color) { SetVisibly(colorBottom_, color); }
  void SetColorLeft(Color color) { SetVisibly(colorLeft_, color); }
  void SetColorRight(Color color) { SetVisibly(colorRight_, color); }
  void SetDirection(Direction direction) { SetVisibly(direction_, direction); }

  void Present(engine::Appearance& appearance) const override;
  // A y of 0 gives the bottom colour, 1 the top one, and 0.25 a quarter of the way up; x runs
  // likewise from left to right.
  Color TintAt(Vec2 at) const override;

 private:
  Direction direction_ = Direction::Vertical;
  // All four are kept whatever the direction, so changing it loses none.
  Color colorTop_, colorBottom_, colorLeft_, colorRight_;

  TEMPLATE_FIELDS(GradientColor, Component, direction_, colorTop_, colorBottom_, colorLeft_, colorRight_)
};

}  // namespace UiEffect

using UiEffect::GradientColor;
