// A name for a new file that is sure to replace no other.
#pragma once

#include <filesystem>
#include <string>

#include <fmt/format.h>

/// `stem` + `extension` in `folder`; when that is taken, with "_2", "_3" and so on between them.
inline std::filesystem::path UnusedPath(const std::filesystem::path& folder, const std::string& stem,
                                        const std::string& extension) {
  std::filesystem::path path = folder / (stem + extension);
  std::error_code ignored;
  for (int number = 2; std::filesystem::exists(path, ignored); ++number)
    path = folder / fmt::format("{}_{}{}", stem, number, extension);
  return path;
}
