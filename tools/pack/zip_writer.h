// Makes the zip file that a bundle is.
#pragma once

#include <map>
#include <string>

namespace pack {

/// The same entries give the same bytes, anywhere and at any time. Entries are stored, not deflated:
/// pictures and music are compressed already, and the game reads the rest sooner this way.
std::string MakeZip(const std::map<std::string, std::string>& entries);

}  // namespace pack
