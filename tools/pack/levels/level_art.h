// The sprites that come from the levels: pixel pictures, illustrations and the areas' albums.
#pragma once

#include <span>
#include <string>

#include "pack/levels/countries.h"
#include "pack/packer.h"

namespace pack {

/// The tables' "PicId" of a picture: its sprites are "pix_" and "hd_" with this id.
std::string PicIdOf(const Level& level);
/// The tables' "PicId" of an area: its sprite is "handbook_" with this id.
std::string PicIdOf(const Country& country, const Area& area);

void AddLevelArt(Job& job, std::span<const Country> countries);

}  // namespace pack
