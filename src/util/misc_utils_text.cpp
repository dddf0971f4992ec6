/*
 * Formats numbers, sizes and widths as text and reads vectors and colours back from separated
 * text. The readers split the text first and then take each part through `NumberAt`, which throws
 * for a part that is absent or no number. `NumToString` does two unrelated jobs, chosen by
 * argument type: a 64-bit count is shortened with a unit, while an `int` is spelled out in Chinese
 * numerals.
 */
#include <glm/trigonometric.hpp>

#include "util/log_utils.h"
#include "util/misc_utils.h"
#include "util/parse.h"

namespace {

constexpr float kBytesPerMegabyte = 1 << 20;
constexpr float kFullChannel = 255;

template <class Number>
Number NumberAt(const std::vector<std::string>& parts, size_t index) {
  const std::optional<Number> number =
      index < parts.size() ? ParseNumber<Number>(parts[index]) : std::nullopt;
  if (!number) throw std::invalid_argument(fmt::format("part {} of the text is no number", index + 1));
  return *number;
}

/// For a number from 0 up.
std::string ChineseNumerals(int64_t number) {
  static constexpr const char* kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static constexpr std::pair<int, const char*> kUnits[] = {
      {100'000'000, "亿"}, {10'000, "万"}, {1000, "千"}, {100, "百"}, {10, "十"}};
  // Takes the largest unit that fits and recurses on both sides of it. A zero is put in when the
  // next lower place is empty: 105 leaves 5, which is below 100 / 10, and becomes 一百零五.
  for (const auto& [unit, word] : kUnits) {
    if (number < unit) continue;
    const std::string head = ChineseNumerals(number / unit) + word;
    const int64_t rest = number % unit;
    return rest == 0 ? head : head + (rest < unit / 10 ? kDigits[0] : "") + ChineseNumerals(rest);
  }
  return kDigits[number];
}

}  // namespace

std::string MiscUtils::NumToString(int64_t num) {
  struct Unit {
    int64_t from;
    float factor;
    const char* word;
  };
  // Must stay in descending order, as the first unit reached wins. 万 starts only at 100,000, so
  // 25,000 gives 25.00千 and 250,000 gives 25.00万.
  static constexpr Unit kUnits[] = {{100'000'000, 1e-8f, "亿"},
                                    {10'000'000, 1e-7f, "千万"},
                                    {1'000'000, 1e-6f, "百万"},
                                    {100'000, 1e-4f, "万"},
                                    {1000, 1e-3f, "千"}};
  for (const Unit& unit : kUnits) {
    if (num >= unit.from) return fmt::format("{:.2f}{}", static_cast<float>(num) * unit.factor, unit.word);
  }
  return std::to_string(num);
}

std::string MiscUtils::NumToString(int num) {
  // Widened before `abs`, because the lowest `int` has no positive counterpart in its own type.
  std::string words = ChineseNumerals(std::abs(int64_t{num}));
  if (words.starts_with("一十")) words = utf8::Substring(words, 1);
  return num < 0 ? "负" + words : words;
}

int MiscUtils::GetStringLengthByGBK(std::string_view str) {
  const size_t characters = utf8::Length(str);
  // A three-byte character, as most Chinese ones are in UTF-8, counts 1 + (3 - 1) / 2 = 2, and an
  // ASCII one counts 1.
  return static_cast<int>(characters + (str.size() - characters) / 2);
}

std::string MiscUtils::ReduceStringToLength(const std::string& str, int length) {
  if (GetStringLengthByGBK(str) <= length) return str;
  // No character is narrower than 1, so no more than `length` of them can stay.
  std::u32string kept = utf8::Decode(str).substr(0, std::max(length, 0));
  while (!kept.empty() && GetStringLengthByGBK(utf8::Encode(kept)) > length - 2) kept.pop_back();
  // With a length of 6, 中文字符 is 8 wide and is cut to 4, giving 中文...
  return utf8::Encode(kept) + "...";
}

float MiscUtils::GetMillionFromByte(int64_t bytes) { return static_cast<float>(bytes) / kBytesPerMegabyte; }

std::string MiscUtils::GetRandomString(int length) {
  constexpr std::string_view kAlphabet = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string text;
  while (std::ssize(text) < length) text += kAlphabet[Random::Range(0, static_cast<int>(kAlphabet.size()))];
  return text;
}

Vec2 MiscUtils::StrToV2(const std::string& str, char separator) {
  const auto parts = Split(str, separator);
  return {NumberAt<float>(parts, 0), NumberAt<float>(parts, 1)};
}

Vec3 MiscUtils::StrToV3(const std::string& str, char separator) {
  return {StrToV2(str, separator), NumberAt<float>(Split(str, separator), 2)};
}

glm::ivec2 MiscUtils::StrToV2Int(const std::string& str, char separator) {
  const auto parts = Split(str, separator);
  return {NumberAt<int>(parts, 0), NumberAt<int>(parts, 1)};
}

Color MiscUtils::StrToColor(const std::string& str, char separator) {
  const auto parts = Split(str, separator);
  if (parts.size() != 3 && parts.size() != 4) {
    LogUtils::Log("StrToColor 转换失败 = " + str);
    return Color::White();
  }
  // A text of three parts has no alpha and gets 1, fully opaque.
  const auto channel = [&](size_t index) {
    return index < parts.size() ? NumberAt<float>(parts, index) / kFullChannel : 1;
  };
  return {channel(0), channel(1), channel(2), channel(3)};
}

float MiscUtils::VectorAngle(Vec2 from, Vec2 to) {
  const float cross = from.x * to.y - from.y * to.x;
  const float angle = glm::degrees(std::atan2(std::abs(cross), from.x * to.x + from.y * to.y));
  // With y pointing up, clockwise turns are positive: from (1, 0) to (0, 1) the cross product is 1
  // and the result is -90.
  return cross > 0 ? -angle : angle;
}
