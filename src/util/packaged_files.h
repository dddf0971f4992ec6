// The files inside the installed package, which only the host's tool reads. A path may begin with the
// package's own prefix.
#pragma once

#include <optional>
#include <string>

class PackagedFiles {
 public:
  /// Throws `engine::HostError` when the host has no tool.
  static bool FileExistByStreaming(const std::string& path);
  /// The text of a file; nothing when it cannot be read.
  static std::optional<std::string> GetFileByStreaming(const std::string& path);
};
