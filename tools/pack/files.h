// Reading, listing and writing files. What cannot be done throws an error that names the file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pack/mistakes.h"

namespace pack {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file);

/// Makes the folders above `file`. A reader sees the old content or the new, never a part.
void WriteFile(const fs::path& file, std::string_view bytes);

/// Leaves a file alone that holds `bytes` already.
void WriteFileIfChanged(const fs::path& file, std::string_view bytes);

/// The files directly in `folder` with that extension (".svg"), by name. A missing folder has none.
std::vector<fs::path> FilesIn(const fs::path& folder, std::string_view extension);
std::vector<fs::path> FoldersIn(const fs::path& folder);

struct SourceLine {
  Where where;
  std::string text;
};

/// The lines of a source, trimmed, without the empty ones and those that start with '#'.
std::vector<SourceLine> ReadSourceLines(const fs::path& file);

/// A new folder below `parent` that goes away with this object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const fs::path& parent = fs::temp_directory_path());
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace pack
