/*
 * Converts between UTF-8 bytes and code points. Length and Substring decode the whole text first,
 * so their cost grows with it, and Substring gives bad bytes back as encoded replacement
 * characters.
 */
#include "engine/utf8.h"

#include <algorithm>
#include <bit>

namespace engine::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// Takes one character off the front of `text`.
char32_t Take(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  // The leading ones tell the length: 0xE4 is 11100100, three bytes. A stray follower has a single
  // one.
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return kReplacement;

  char32_t character = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // The byte that breaks the sequence is left in place to start the next character: 0xE4 0x41
    // gives U+FFFD and then A.
    if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
    character = character << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  // Longer forms than needed are refused: 0xC0 0x80 would give 0, which is below 0x80.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  return character < kSmallest[length] || character > 0x10FFFF || surrogate ? kReplacement : character;
}

}  // namespace

std::u32string Decode(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) characters += Take(text);
  return characters;
}

std::string Encode(std::u32string_view characters) {
  constexpr unsigned kLeads[] = {0x00, 0xC0, 0xE0, 0xF0};
  std::string text;
  for (const char32_t c : characters) {
    // U+00E9 has one follower and becomes 0xC3 0xA9.
    const int followers = (c >= 0x80) + (c >= 0x800) + (c >= 0x10000);
    text += static_cast<char>(kLeads[followers] | c >> (6 * followers));
    for (int i = followers - 1; i >= 0; --i) text += static_cast<char>(0x80 | (c >> (6 * i) & 0x3F));
  }
  return text;
}

size_t Length(std::string_view text) { return Decode(text).size(); }

std::string Substring(std::string_view text, size_t first, size_t count) {
  const std::u32string characters = Decode(text);
  // substr throws for a start past the end; capped, it gives an empty text.
  return Encode(characters.substr(std::min(first, characters.size()), count));
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  }
  return lower;
}

}  // namespace engine::utf8
