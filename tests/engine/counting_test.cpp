#include "engine/counting.h"

#include <bit>

#include <gmock/gmock.h>

namespace {

using engine::AddedInTurn;
using engine::FirstFrame;

/// Adds in turn, frame by frame, and expects the sum in one step to match every `every`-th to the last bit.
template <class T>
void ExpectSameSums(T start, T step, int64_t frames, int64_t every = 1) {
  T value = start;
  for (int64_t frame = 1; frame <= frames; ++frame) {
    value += step;
    if (frame % every != 0) continue;
    const T inOneStep = AddedInTurn(start, step, frame);
    if (std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(inOneStep) !=
        std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(value)) {
      ADD_FAILURE() << "from " << start << " by " << step << ", frame " << frame << ": " << inOneStep
                    << " in one step, " << value << " in turn";
      return;
    }
  }
}

// The clocks add a sixtieth of a second, scaled, in each frame: in floats for the star bar and in doubles for
// a timer; up from nothing, down to it and past it, through binades where the step's rounding ties, and
// where it is lost altogether.
TEST(Counting, AddingTheFramesInOneStepGivesWhatAddingThemInTurnDoes) {
  const float sixtieth = 1.0f / 60;
  for (const float scale : {1.0f, 0.5f, 3.0f, 1e-6f}) {
    for (const float sign : {1.0f, -1.0f}) {
      const float step = sign * sixtieth * scale;
      for (const float start :
           {0.0f, 0.01f, 0.05f, 1.0f, 3.3f, 20.0f, 64.0f, 120.0f, 1000.5f, 1.5e7f, -2.0f}) {
        ExpectSameSums<float>(start, step, 1500);
        ExpectSameSums<double>(start, step, 1500);
        ExpectSameSums<double>(start + 0.1, step, 1500);  // a reading that is not a multiple of the step
      }
    }
  }
  for (const double start : {0.0, 120.0, 86400.0}) {
    ExpectSameSums<double>(start, sixtieth, 200'000, 97);
    ExpectSameSums<float>(static_cast<float>(start), -sixtieth, 200'000, 97);
  }
  EXPECT_EQ(AddedInTurn(5.0f, 0.0f, 10), 5.0f);
  EXPECT_EQ(AddedInTurn(2e30, 1.0, int64_t(1) << 40), 2e30) << "a step too small to count";
  EXPECT_TRUE(std::isnan(AddedInTurn<double>(NAN, 1.0, 3)));
}

TEST(Counting, TheFirstFrameThatReachesAMarkIsFoundFromAnyGuessInFewLooks) {
  const struct {
    int64_t first, guess, most, expected, mostLooks;
  } cases[] = {
      {37, 37, 1000, 37, 2},                                 // a right guess
      {37, 36, 1000, 37, 2},                                 //
      {37, 1, 1000, 37, 14},                                 // far below
      {37, 900, 1000, 37, 24},                               // far above
      {1, 5, 1000, 1, 8},                                    // the very next
      {1000, 3, 1000, 1000, 24}, {2000, 3, 1000, 1001, 24},  // none in reach
  };
  for (const auto& each : cases) {
    int looks = 0;
    const auto reached = [&](int64_t frames) {
      ++looks;
      return frames >= each.first;
    };
    EXPECT_EQ(FirstFrame(reached, each.guess, each.most), each.expected)
        << "from " << each.guess << " for " << each.first;
    EXPECT_LE(looks, each.mostLooks) << "from " << each.guess << " for " << each.first;
  }
}

}  // namespace
