// The game's random source, which a test can seed. Not for secrets.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  /// From `first` up to but not including `end`; `first` when the range is empty.
  static int Range(int first, int end);
  static float Range(float low, float high);
  static void Seed(uint32_t seed);
};

}  // namespace engine
