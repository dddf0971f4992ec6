// Small arithmetic: chances, squares, divisors and ranges.
#pragma once

#include <utility>

namespace Util {

/// Results wrap around at 32 bits.
class MathUtils {
 public:
  /// True with that probability.
  static bool P(float possibility);
  static bool FiftyFifty() { return P(0.5f); }

  /// The smallest square that is not below the magnitude of `value`, and its root.
  static int NextPower(int value);
  static int SquareRootOfNextPower(int value);
  /// Both give -1 unless the two numbers are positive.
  static int GCD(std::pair<int, int> valueTuple);
  static int LCM(std::pair<int, int> valueTuple);
  /// Throws `std::invalid_argument` for a negative power, and `std::domain_error` for 0 to the power 0.
  static int ToThePowerOf(int value, int power);

  template <class Number>
  static bool Between(Number value, Number min, Number max) {
    return min < value && value < max;
  }
  template <class Number>
  static bool BetweenIncluding(Number value, Number min, Number max) {
    return min <= value && value <= max;
  }
};

}  // namespace Util
