// How an amount of gold is written where there is room for only seven digits.
#pragma once

#include <cstdint>
#include <string>

#include "util/constant_utils.h"

inline std::string GoldLabel(int64_t gold) {
  return gold > ConstantUtils::goldUplimit ? std::to_string(ConstantUtils::goldUplimit) + "+"
                                           : std::to_string(gold);
}
