// Vectors, rectangles, colours and the flat transform between them. y points up.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using PixelSize = glm::ivec2;

inline float Length(Vec2 v) { return std::hypot(v.x, v.y); }
inline float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

/// The value at `t` of the way from `from` to `to`. `t` is clamped, and both ends are exact.
template <class T>
T Lerp(const T& from, const T& to, float t) {
  t = Clamp01(t);
  return from * (1 - t) + to * t;
}

struct Insets {
  float left = 0, bottom = 0, right = 0, top = 0;

  Vec2 low() const { return {left, bottom}; }
  Vec2 high() const { return {right, top}; }
  Vec2 total() const { return low() + high(); }
  bool operator==(const Insets&) const = default;
};

struct Rect {
  Vec2 min{0}, max{0};

  static Rect Around(Vec2 center, Vec2 size) { return {center - size / 2.0f, center + size / 2.0f}; }

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) / 2.0f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  bool empty() const { return !(max.x > min.x && max.y > min.y); }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  Rect Grown(float by) const { return {min - by, max + by}; }
  Rect Moved(Vec2 by) const { return {min + by, max + by}; }
  Rect Intersection(const Rect& other) const {
    return {{std::max(min.x, other.min.x), std::max(min.y, other.min.y)},
            {std::min(max.x, other.max.x), std::min(max.y, other.max.y)}};
  }
  /// The smallest rectangle around both. An empty one adds nothing.
  Rect Union(const Rect& other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    return {{std::min(min.x, other.min.x), std::min(min.y, other.min.y)},
            {std::max(max.x, other.max.x), std::max(max.y, other.max.y)}};
  }
  bool operator==(const Rect&) const = default;
};

/// A colour with straight alpha; each channel runs from 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Rgb(uint32_t rgb) {
    return {float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, 1};
  }
  /// Reads "#RRGGBB" or "#RRGGBBAA".
  static std::optional<Color> Parse(std::string_view text);

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  Color Shaded(float factor) const { return {r * factor, g * factor, b * factor, a}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  bool operator==(const Color&) const = default;
};

/// An affine map of the plane: where the two unit vectors and the origin go.
struct Transform {
  Vec2 x{1, 0}, y{0, 1}, origin{0, 0};

  Vec2 Point(Vec2 p) const { return {x.x * p.x + y.x * p.y + origin.x, x.y * p.x + y.y * p.y + origin.y}; }
  Vec2 Direction(Vec2 d) const { return {x.x * d.x + y.x * d.y, x.y * d.x + y.y * d.y}; }
  /// The upright box around the image of `rect`.
  Rect Bounds(const Rect& rect) const;
  /// Nothing when the map flattens the plane, as a scale of zero does.
  std::optional<Transform> Inverse() const;
  Transform operator*(const Transform& inner) const {
    return {Direction(inner.x), Direction(inner.y), Point(inner.origin)};
  }
  bool operator==(const Transform&) const = default;
};

}  // namespace engine
