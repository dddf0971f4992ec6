/*
 * Parses colours from hexadecimal text and works out a transform's bounds and inverse, with
 * nullopt for text or a transform that allows no result.
 */
#include "engine/geometry.h"

#include <charconv>

namespace engine {

std::optional<Color> Color::Parse(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
  uint32_t value = 0;
  const char* last = text.data() + text.size();
  if (std::from_chars(text.data() + 1, last, value, 16).ptr != last) return std::nullopt;
  // For "#ff000080" the shift leaves ff0000 as the colour, and the low byte, 0x80, gives an alpha
  // of 128/255, about 0.5.
  return text.size() == 7 ? Rgb(value) : Rgb(value >> 8).WithAlpha(float(value & 255) / 255);
}

Rect Transform::Bounds(const Rect& rect) const {
  const float width = rect.width(), height = rect.height();
  return Rect::Around(Point(rect.center()), {std::abs(x.x * width) + std::abs(y.x * height),
                                             std::abs(x.y * width) + std::abs(y.y * height)});
}

std::optional<Transform> Transform::Inverse() const {
  const float determinant = x.x * y.y - y.x * x.y;
  // Negated so that a NaN determinant is refused too.
  if (!(std::abs(determinant) > 1e-10f)) return std::nullopt;
  Transform inverse{Vec2(y.y, -x.y) / determinant, Vec2(-y.x, x.x) / determinant};
  inverse.origin = -inverse.Direction(origin);
  return inverse;
}

}  // namespace engine
