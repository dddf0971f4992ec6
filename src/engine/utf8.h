// UTF-8, the encoding of every text in the program. Lengths count characters; a bad byte counts as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine::utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);
size_t Length(std::string_view text);
/// Up to `count` characters from character `first` on.
std::string Substring(std::string_view text, size_t first, size_t count = std::string::npos);

/// Lower-cases the letters A to Z, as resource names need it, and leaves all else alone.
std::string ToLower(std::string_view text);

}  // namespace engine::utf8
