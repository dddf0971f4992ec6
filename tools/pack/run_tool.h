// Runs the programs that convert pictures, fonts and sound.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pack {

/// Runs `command` in `folder`, without a shell. If it fails, throws with what it printed.
void RunTool(const std::filesystem::path& folder, std::vector<std::string> command);

}  // namespace pack
