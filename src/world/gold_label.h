// How an amount of gold is written where there is room for only seven digits.
#pragma once

#include <cstdint>
#include <string>

#include "engine/prelude.h"
#include "util/constant_utils.h"

inline std::string GoldLabel(int64_t gold) {
  return gold > ConstantUtils::goldUplimit ? std::to_string(ConstantUtils::goldUplimit) + "+"
                                           : std::to_string(gold);
}

/// Writes `gold` into the `label` of a screen's header, and fits the `box` behind it.
inline void ShowGold(int64_t gold, Text& label, LayoutRect& box) {
  constexpr float kBoxWidth = 180, kBoxWidthPerDigit = 12;
  label.SetText(GoldLabel(gold));
  box.SetSize({kBoxWidth + kBoxWidthPerDigit * static_cast<float>(label.text().size()), box.height()});
}
