/*
 * Trims, splits and replaces text and reads a flag; `Trim` returns a view into its argument, so
 * that text must outlive the result.
 */
#include "util/parse.h"

#include "engine/utf8.h"

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kSpaces);
  return first == std::string_view::npos ? ""
                                         : text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts(1);
  for (const char character : text) {
    // Each separator opens a new part, so a,,b gives three.
    if (character == separator) {
      parts.emplace_back();
    } else {
      parts.back() += character;
    }
  }
  return parts;
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  // Empty text is found at every position, and the loop would never end.
  if (what.empty()) return text;
  // Goes on after the inserted text, so a replacement that contains `what` is not replaced again.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

std::optional<bool> ParseBool(std::string_view text) {
  const std::string word = engine::utf8::ToLower(Trim(text));
  if (word != "true" && word != "false") return std::nullopt;
  return word == "true";
}
