// Making secrets, and the forms in which they may be stored.
#pragma once

#include <string>
#include <string_view>

namespace server {

/// 128 random bits, in hexadecimal.
std::string RandomToken();
std::string RandomDigits(int count);

/// For secrets that are too random to guess: tokens and device ids.
std::string Digest(std::string_view secret);

std::string HashPassword(std::string_view password);
bool MatchesPassword(std::string_view password, std::string_view hash);

}  // namespace server
