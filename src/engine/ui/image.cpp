/*
 * Paints an image from back to front: shadow, lip, body, rim. The body is a plain box, a radial
 * sector or a sprite. `PaintSprite` hands a sprite with a border to the painter to slice, and for
 * others builds a `SpriteMesh` of one shape: sector, rounded rectangle or quad. `Filled` cuts the
 * area down for the straight fills, and `Sector` does so for the radial one.
 */
#include "engine/ui/image.h"

#include <numbers>

namespace engine {
namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
constexpr float kLipShade = 0.8f;

/// Adds vertices that show the sprite as it lies on `spread`.
struct SpriteMesh {
  int Add(Vec2 at, float alpha = 1) {
    // Texture coordinates are measured over `spread`, not over the shape, so a partly filled image
    // shows part of the sprite instead of squeezing it.
    return mesh.AddVertex(at, color.WithAlpha(color.a * alpha), (at - spread.min) / spread.size());
  }

  void Quad(const Rect& area) {
    for (const Vec2& corner :
         {area.min, Vec2(area.max.x, area.min.y), area.max, Vec2(area.min.x, area.max.y)})
      Add(corner);
    // These indices, like those in `Rounded`, count from 0, so the mesh must be empty beforehand.
    mesh.indices = {0, 1, 2, 0, 2, 3};
  }

  /// A fan with a fringe one pixel wide that fades out.
  void Rounded(const Rect& area, float radius, float pixel) {
    constexpr int kSteps = 12;
    constexpr int kPoints = 4 * (kSteps + 1);
    // From the centre to the pivots of the corner arcs. The radius may be at most half the shorter
    // side, which the caller sees to.
    const Vec2 reach = area.size() / 2.0f - radius;
    const int center = Add(area.center());
    for (int i = 0; i < kPoints; ++i) {
      // Corners run counterclockwise from the upper right, 13 points each. Point 12 ends the first
      // arc at 90 degrees and point 13 starts the second at the same angle about another pivot,
      // which makes the straight side.
      const int corner = i / (kSteps + 1);
      const float angle = (float(corner) + float(i % (kSteps + 1)) / kSteps) * kQuarterTurn;
      const Vec2 pivot =
          area.center() + reach * Vec2(corner == 0 || corner == 3 ? 1 : -1, corner < 2 ? 1 : -1);
      const Vec2 outwards(std::cos(angle), std::sin(angle));
      const int inner = Add(pivot + outwards * (radius - pixel / 2));
      const int outer = Add(pivot + outwards * (radius + pixel / 2), 0);
      // Vertex 0 is the centre and point i has vertices 1 + 2i and 2 + 2i; the modulo joins the
      // last point to the first.
      const int nextInner = 1 + 2 * ((i + 1) % kPoints);
      mesh.AddTriangle(center, inner, nextInner);
      mesh.AddTriangle(inner, outer, nextInner);
      mesh.AddTriangle(outer, nextInner + 1, nextInner);
    }
  }

  /// The part of `area`, or of the ellipse in it, that a clock hand sweeps in `amount` of a turn.
  void Sector(const Rect& area, float amount, bool round) {
    constexpr int kSteps = 64;
    const int center = Add(area.center());
    // For an amount of .3 this runs to i = 20, where 20/64 is clamped to .3, so the edge lies
    // exactly at the amount.
    for (int i = 0; i <= static_cast<int>(std::ceil(amount * kSteps)); ++i) {
      const float angle = std::min(float(i) / kSteps, amount) * 4 * kQuarterTurn;
      Vec2 hand(std::sin(angle), std::cos(angle));
      // Stretches the hand to the edge of the rectangle: at 45 degrees (.71, .71) becomes (1, 1),
      // the corner.
      if (!round) hand /= std::max(std::abs(hand.x), std::abs(hand.y));
      const int tip = Add(area.center() + hand * area.size() / 2.0f);
      if (i > 0) mesh.AddTriangle(center, tip - 1, tip);
    }
  }

  Rect spread;
  Color color;
  Mesh mesh;
};

}  // namespace

void Image::SetSprite(SpritePtr sprite) {
  // The sprite's size is the preferred size, so a new sprite can change the layout.
  if (SetVisibly(sprite_, sprite)) object().MarkLayoutDirty();
}

void Image::SetNativeSize() {
  if (sprite_) rect().SetSize(sprite_->size());
}

float Image::PreferredSize(int axis) const {
  return sprite_ ? sprite_->size()[axis] : Graphic::PreferredSize(axis);
}

// A radial fill matches none of the cases and keeps the whole area. Rightwards at .25 of a width
// of 200 hides 150 and leaves the left 50.
Rect Image::Filled(const Rect& area) const {
  Rect part = area;
  const Vec2 hidden = area.size() * (1 - fillAmount_);
  if (fill_ == ImageFill::Rightwards) part.max.x -= hidden.x;
  if (fill_ == ImageFill::Leftwards) part.min.x += hidden.x;
  if (fill_ == ImageFill::Upwards) part.max.y -= hidden.y;
  if (fill_ == ImageFill::Downwards) part.min.y += hidden.y;
  return part;
}

void Image::Paint(Painter& painter) const {
  const Rect area = painter.bounds();
  if (area.empty() || (spriteOnly_ && !sprite_)) return;

  if (shadow_ > 0) {
    painter.Box(area.Moved({0, -lip_ - shadow_ * 0.4f}), {.radius = radius_ + shadow_ / 2, .blur = shadow_},
                shadowColor_.WithAlpha(shadowColor_.a * color_.a));
  }
  // The same box, lowered and darker; the body covers all but a strip at the bottom.
  if (lip_ > 0) painter.Box(area.Moved({0, -lip_}), {radius_}, color_.Shaded(kLipShade));
  if (sprite_) {
    PaintSprite(painter, area);
  } else if (fill_ == ImageFill::Radial) {
    SpriteMesh pie{area, color_};
    pie.Sector(area, fillAmount_, radius_ > 0);
    painter.Triangles(pie.mesh);
  } else {
    painter.Box(Filled(area), {radius_}, color_);
  }
  if (rim_ > 0) painter.Box(area, {.radius = radius_, .ring = rim_}, rimColor_);
}

void Image::PaintSprite(Painter& painter, const Rect& area) const {
  if (color_.a <= 0) return;
  if (sprite_->border() != Insets()) return painter.Sliced(*sprite_, Filled(area), sliceScale_, color_);

  SpriteMesh shape{area, color_};
  if (fit_ != ImageFit::Stretch) {
    const Vec2 ratio = area.size() / sprite_->size();
    // A sprite of 100 by 50 in an area of 200 by 200 has ratios 2 and 4: `Contain` shows it at 200
    // by 100, and otherwise it spreads over 400 by 200 and the intersection below crops it.
    const float scale = fit_ == ImageFit::Contain ? std::min(ratio.x, ratio.y) : std::max(ratio.x, ratio.y);
    shape.spread = Rect::Around(area.center(), sprite_->size() * scale);
  }
  const Rect shown = Filled(area.Intersection(shape.spread));
  if (shown.empty()) return;

  if (fill_ == ImageFill::Radial) {
    shape.Sector(shown, fillAmount_, radius_ > 0);
  } else if (radius_ > 0) {
    // The last argument is the size of one pixel in local units, for the fringe.
    shape.Rounded(shown, std::min({radius_, shown.width() / 2, shown.height() / 2}), 1 / painter.scale());
  } else {
    shape.Quad(shown);
  }
  painter.Triangles(shape.mesh, sprite_.get(), shape.spread);
}

}  // namespace engine
