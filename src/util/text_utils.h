// A number that rolls up on a text. The roll runs on the root object and outlives its screen.
#pragma once

#include "engine/prelude.h"

class TextUtils {
 public:
  // In `format`, "{0}" stands for the number and "{0:F2}" for the number with two decimals.

  /// From `startNum` to `num`, in 51 frames.
  static void NumRollAnimation(const Ref<Text>& text, double num, std::string format,
                               Action endAction = nullptr, double startNum = 0);
  /// From 0 to `num`, in `time` seconds of game time.
  static void NumRollAnimation(const Ref<Text>& text, double num, float time, std::string format,
                               Action endAction = nullptr);
};
