/*
 * Fills a pattern in one pass from left to right, appending values to the result without scanning
 * them.
 */
#include "util/format.h"

#include "util/parse.h"

std::string FormatTexts(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string result;
  for (size_t at = 0; at < pattern.size(); ++at) {
    const size_t close = pattern[at] == '{' ? pattern.find('}', at) : std::string_view::npos;
    const auto index = close == std::string_view::npos
                           ? std::nullopt
                           : ParseNumber<size_t>(pattern.substr(at + 1, close - at - 1));
    if (index && *index < values.size()) {
      result += values.begin()[*index];
      at = close;
    } else {
      // Only the brace is copied, so the scan resumes inside: "{a{0}" still has its {0} filled.
      result += pattern[at];
    }
  }
  return result;
}
