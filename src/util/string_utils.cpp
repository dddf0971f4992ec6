/*
 * Strips blanks from a text or wraps it in a colour tag of eight hex digits, in the order RGBA.
 */
#include "util/string_utils.h"

#include <fmt/format.h>

namespace Util {

std::string StringUtils::SpaceFree(std::string value) {
  std::erase_if(value,
                [](char c) { return std::string_view(" \t\n\f\r").find(c) != std::string_view::npos; });
  return value;
}

std::string StringUtils::ColoredString(const std::string& value, engine::Color color) {
  // Clamping keeps a channel within two digits; 0.5 gives 127.5, rounded to 128, which prints as
  // 80.
  const auto byte = [](float channel) { return std::lround(engine::Clamp01(channel) * UINT8_MAX); };
  return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", byte(color.r), byte(color.g),
                     byte(color.b), byte(color.a), value);
}

}  // namespace Util
