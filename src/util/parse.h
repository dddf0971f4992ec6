// Reading numbers and flags from text, and cutting text up. White space around a value is allowed.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string_view Trim(std::string_view text);
/// Empty parts are kept, so there is always at least one.
std::vector<std::string> Split(std::string_view text, char separator);
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with);

/// "true" or "false", in any case.
std::optional<bool> ParseBool(std::string_view text);

/// Decimal, with an optional sign. Nothing unless the whole text is a number that `Number` can hold.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The letters of "inf" and "nan" are the only ones that would get through.
  const bool finite = text.find_first_of("nN") == std::string_view::npos;
  if (error != std::errc() || end != text.data() + text.size() || !finite) return std::nullopt;
  return number;
}
