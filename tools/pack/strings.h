// The few text operations that the source formats share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

std::string_view Trim(std::string_view text);
std::string Lower(std::string_view text);

/// The pieces between separators, each trimmed; empty ones are kept.
std::vector<std::string> Split(std::string_view text, char separator);

/// The pieces between runs of white space.
std::vector<std::string> Words(std::string_view text);

/// Nothing unless all of `text` is a decimal integer.
std::optional<int> ParseInt(std::string_view text);

/// Nothing unless `text` is well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

/// The line, from 1, on which the byte at `offset` stands.
int LineAt(std::string_view text, size_t offset);

}  // namespace pack
