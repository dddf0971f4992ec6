// A rectangle, rounded rectangle, circle or ring, whole or in part. The pointer hits only what is drawn.
//
//   <Shape name="progress" size="200" type="Ring" segments="64" nonHollowPercent="0.2" fillPercent="0.75"/>
#pragma once

#include "ui/widgets/outlines.h"

namespace UIExtend {

/// The even-odd test for a point in a polygon.
class ContainmentHelper {
 public:
  static bool Contains(Vec2 localPoint, std::span<const Vec2> vertices) {
    return RayCrossCount(localPoint, vertices) % 2 == 1;
  }
  /// The edges that a ray from the point to the right crosses.
  static int RayCrossCount(Vec2 localPoint, std::span<const Vec2> vertices);
};

class Shape : public Graphic {
 public:
  enum class ShapeType : uint8_t { Rectangle, RoundedRectangle, Circle, Ring };
  BOOST_DESCRIBE_NESTED_ENUM(ShapeType, Rectangle, RoundedRectangle, Circle, Ring)

  static constexpr int SegmentsMaxValue = 100;

  const SpritePtr& Texture() const { return texture_; }
  void SetTexture(const SpritePtr& texture) { SetVisibly(texture_, texture); }
  /// The share of the outline that is drawn; for a circle or a ring, clockwise from the top.
  float FillPercent() const { return fillPercent_; }
  void SetFillPercent(float share) { SetVisibly(fillPercent_, share); }
  /// A ring's thickness, as a share of its radius.
  float NonHollowPercent() const { return nonHollowPercent_; }
  void SetNonHollowPercent(float share) { SetVisibly(nonHollowPercent_, share); }
  float RoundedCornerOuterRadius() const { return roundedCornerOuterRadius_; }
  void SetRoundedCornerOuterRadius(float radius) { SetVisibly(roundedCornerOuterRadius_, radius); }
  /// Of a corner, or of a whole circle.
  int Segments() const { return segments_; }
  void SetSegments(int segments) { SetVisibly(segments_, segments); }
  ShapeType Type() const { return type_; }
  void SetType(ShapeType type) { SetVisibly(type_, type); }
  /// It is as wide as it is tall, and does not stretch with its rectangle.
  bool Squared() const { return squared_; }
  void SetSquared(bool squared) { SetVisibly(squared_, squared); }
  /// Takes the texture's size, if it has one.
  void SetNativeSize();

  /// Also brings the settings that it uses into their ranges.
  engine::Mesh BuildMesh() const;
  void Paint(engine::Painter& painter) const override;
  bool Hits(Vec2 local) const override;

 private:
  Rect frame() const;
  bool whole() const { return fillPercent_ == 1; }
  engine::Mesh BuildRoundedRectangle() const;
  outlines::Outline CircleOutline() const;
  engine::Mesh BuildRing() const;

  SpritePtr texture_;
  mutable float fillPercent_ = 1;
  mutable float nonHollowPercent_ = 0.5f;
  mutable float roundedCornerOuterRadius_ = 20;
  mutable int segments_ = 10;
  ShapeType type_ = ShapeType::Rectangle;
  bool squared_ = true;

  TEMPLATE_FIELDS(Shape, Graphic, texture_, fillPercent_, nonHollowPercent_, roundedCornerOuterRadius_,
                  segments_, type_, squared_)
};

}  // namespace UIExtend
