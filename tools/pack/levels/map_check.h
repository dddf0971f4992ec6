// Whether a map is fair to the player, and how long it takes to solve.
#pragma once

#include <filesystem>
#include <string>

#include "pack/levels/sheet.h"

namespace pack {

/// Reports a grid that the game would refuse, or that line logic cannot finish. Returns the seconds that a
/// practised player needs for it.
int CheckGrid(const Grid& grid, Mistakes& mistakes);

inline constexpr std::string_view kMapIsFair = "ok";

/// "ok", "needs guessing" or "invalid: REASON", for a .level source or for a map as the game reads it.
std::string JudgeMapFile(const std::filesystem::path& file);

}  // namespace pack
