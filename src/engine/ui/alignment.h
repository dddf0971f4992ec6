// Where something lies within a larger rectangle.
#pragma once

#include <boost/describe/enum.hpp>

#include "engine/geometry.h"

namespace engine {

BOOST_DEFINE_FIXED_ENUM_CLASS(Alignment, uint8_t, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft,
                              Bottom, BottomRight)

/// From (0, 0), the lower left, to (1, 1).
inline Vec2 PointOf(Alignment alignment) {
  const int index = static_cast<int>(alignment);
  return Vec2(index % 3, 2 - index / 3) / 2.0f;
}

}  // namespace engine
