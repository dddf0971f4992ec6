/*
 * Draws chances and does arithmetic on squares, divisors and powers, with large products worked
 * out in 64-bit or unsigned types so that they wrap on the cast to int instead of overflowing.
 */
#include "util/math_utils.h"

#include <cmath>
#include <numeric>
#include <stdexcept>

#include "engine/random.h"

namespace Util {

bool MathUtils::P(float possibility) {
  return possibility >= 1 || possibility > engine::Random::Range(0.0f, 1.0f);
}

int MathUtils::NextPower(int value) {
  const int64_t root = SquareRootOfNextPower(value);
  return static_cast<int>(root * root);
}

// 10 has the root 3.16, so this gives 4 and `NextPower` gives 16.
int MathUtils::SquareRootOfNextPower(int value) {
  return static_cast<int>(std::ceil(std::sqrt(std::abs(static_cast<double>(value)))));
}

int MathUtils::GCD(std::pair<int, int> valueTuple) {
  const auto [a, b] = valueTuple;
  return a > 0 && b > 0 ? std::gcd(a, b) : -1;
}

int MathUtils::LCM(std::pair<int, int> valueTuple) {
  const auto [a, b] = valueTuple;
  return a > 0 && b > 0 ? static_cast<int>(std::lcm<int64_t, int64_t>(a, b)) : -1;
}

int MathUtils::ToThePowerOf(int value, int power) {
  if (power < 0) throw std::invalid_argument("指数不能小于 0.");
  if (power == 0 && value == 0) throw std::domain_error("0 的 0 次幂的结果可以为任何一个数，无实际意义。");
  uint32_t result = 1;
  // Square and multiply: each set bit of the power takes in the current square, so 3 to the power
  // 5 is 3 * 81 = 243.
  for (auto factor = static_cast<uint32_t>(value); power > 0; power /= 2, factor *= factor) {
    if (power % 2 == 1) result *= factor;
  }
  return static_cast<int>(result);
}

}  // namespace Util
