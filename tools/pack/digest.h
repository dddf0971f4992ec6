// Digests, in lower-case hexadecimal.
#pragma once

#include <string>
#include <string_view>

namespace pack {

std::string Md5(std::string_view bytes);
std::string Sha256(std::string_view bytes);

}  // namespace pack
