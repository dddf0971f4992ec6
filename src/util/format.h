// Fills the numbered placeholders of a translated text: Format("还需{0}次", 3).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>

std::string FormatTexts(std::string_view pattern, std::initializer_list<std::string> values);

/// Patterns come from tables that an update can replace, so none is an error: whatever is not the
/// placeholder of a given value stays as it is. Values are never searched for placeholders.
template <class... Values>
std::string Format(std::string_view pattern, const Values&... values) {
  return FormatTexts(pattern, {fmt::format("{}", values)...});
}

/// A flag as the logs spell it.
inline const char* BoolText(bool flag) { return flag ? "True" : "False"; }
