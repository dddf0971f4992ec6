// Standard, padded Base64: the form in which envelopes pass the HTTP gate.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

std::string EncodeBase64(std::string_view bytes);

/// White space is ignored. Any other stray character, or wrong padding, gives nothing.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace protocol
