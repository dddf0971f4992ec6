// Spreads the decoding of pictures over frames, so that a screen full of new ones opens without a stutter.
#pragma once

#include <limits>

#include "engine/geometry.h"

namespace engine {

struct DecodeBudget {
  /// About five milliseconds of work.
  static constexpr float kTexelsInAFrame = 500'000;
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  /// Whether a picture of that size may be decoded now.
  bool Take(Vec2 size) {
    const bool granted = spent + size.x * size.y <= limit;
    if (granted) spent += size.x * size.y;
    anyRefused |= !granted;
    return granted;
  }

  float limit = kUnlimited;
  float spent = 0;
  bool anyRefused = false;
};

}  // namespace engine
