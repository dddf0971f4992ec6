/*
 * One shared Mersenne Twister, seeded from the system until `Seed` replaces that, serves both
 * ranges.
 */
#include "engine/random.h"

#include <random>

#include "engine/shared.h"

namespace engine {
namespace {

struct Source {
  std::mt19937 generator{std::random_device()()};
};

}  // namespace

int Random::Range(int first, int end) {
  if (end <= first) return first;
  // The distribution includes its upper bound, hence `end - 1`: `Range(0, 3)` gives 0, 1 or 2.
  return std::uniform_int_distribution(first, end - 1)(Shared<Source>().generator);
}

float Random::Range(float low, float high) {
  return low + (high - low) * std::uniform_real_distribution<float>()(Shared<Source>().generator);
}

void Random::Seed(uint32_t seed) { Shared<Source>().generator.seed(seed); }

}  // namespace engine
