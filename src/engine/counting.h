// Counting many frames ahead in one step, to the last bit of what counting them one by one gives: for a clock
// that adds its frame's time in each frame, and tells how many frames it takes to reach its next mark.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace engine {

namespace counting {

/// How many additions of `step` from `value` on round alike, each to the same amount, that the sum after
/// them may be taken in one multiplication: those within one binade, away from its ends. None near zero,
/// where the binades are small, and none where the rounding of the step ties, since a tie rounds to the
/// even neighbour and so depends on the last bit of the value: those are added one by one.
template <std::floating_point T>
int64_t AlikeFrom(T value, T step) {
  constexpr int64_t kAll = std::numeric_limits<int64_t>::max();
  const T magnitude = std::abs(value);
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  if (magnitude < 4 * std::abs(step) || exponent <= std::numeric_limits<T>::min_exponent) return 0;
  const T low = std::ldexp(T(1), exponent - 1), high = std::ldexp(T(1), exponent);
  const T next = value + step;
  if (std::signbit(next) != std::signbit(value) || std::abs(next) < low || std::abs(next) >= high) return 0;
  // Both lie in one binade, so the difference is exact, and so is the step's rounding below.
  const T moved = next - value;
  if (moved == 0) return kAll;
  const T unit = std::ldexp(T(1), exponent - std::numeric_limits<T>::digits);
  if (std::abs(step - moved) * 2 == unit) return 0;
  // Every sum before rounding stays in the binade, with two additions to spare for this count's own rounding.
  const long double growth = std::signbit(value) == std::signbit(step) ? 1 : -1;
  const long double room = growth > 0 ? (long double)high - magnitude - std::abs(step)
                                      : (long double)magnitude - std::abs(step) - low;
  return std::max<int64_t>(0, static_cast<int64_t>(std::floor(room / std::abs(moved))) - 1);
}

}  // namespace counting

/// What adding `step` to `value` in each of `frames` frames gives, exactly as the additions one after another
/// would in `T`'s rounding, in a few operations for each binade that the value passes through.
template <std::floating_point T>
T AddedInTurn(T value, T step, int64_t frames) {
  if (frames <= 0) return value;
  // Past the first, adding nothing, an infinity or to a NaN changes nothing.
  if (step == 0 || !std::isfinite(value) || !std::isfinite(step)) return value + step;
  while (frames > 0) {
    const int64_t alike = std::min(counting::AlikeFrom(value, step), frames);
    if (alike < 2) {
      value += step;
      --frames;
      continue;
    }
    // Each of them moves the value by as much as the first; the product and the sum are exact.
    value += static_cast<T>(alike) * ((value + step) - value);
    frames -= alike;
  }
  return value;
}

/// The first number of frames, from 1 on, after which `reached` holds, for a `reached` that holds from some
/// number on and not before; `most` + 1 when none up to `most` does. It is sought from `guess` outwards, so a
/// good guess costs two looks.
template <class Reached>
int64_t FirstFrame(const Reached& reached, int64_t guess, int64_t most) {
  // Brackets it between a number that has not reached and one that has, widening from the guess.
  int64_t below = 0, above = std::clamp<int64_t>(guess, 1, most);
  if (reached(above)) {
    for (int64_t widen = 1; (below = std::max<int64_t>(0, above - widen)) > 0 && reached(below); widen *= 2)
      above = below;
  } else {
    for (int64_t widen = 1;; widen *= 2) {
      if (above == most) return most + 1;
      below = above;
      above = std::min(most, above + widen);
      if (reached(above)) break;
    }
  }
  while (above - below > 1) {
    const int64_t middle = below + (above - below) / 2;
    (reached(middle) ? above : below) = middle;
  }
  return above;
}

}  // namespace engine
