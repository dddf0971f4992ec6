// Whole files, read and written safely. Bytes are held in strings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class FileAccess : uint8_t { Everyone, OwnerOnly };

/// Nothing when it is no readable, ordinary file.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

/// Makes the folder if need be. A failure, which throws `std::system_error`, or a kill at any moment leaves
/// the old file or the new one, never a part. The new one is written beside it first, as "`file`.draft-"
/// and six letters or digits, and renamed over it; what a kill cut short stays there until `RemoveDrafts`.
void WriteFile(const std::filesystem::path& file, std::string_view bytes,
               FileAccess access = FileAccess::Everyone);

/// Removes, in and below `folder`, the drafts that a kill or a crash left, but not those still being written.
/// Gives how many went.
int RemoveDrafts(const std::filesystem::path& folder);

/// Moves what is at `path` to the first free "`path`.damaged-N", with the companions named by `path` and each
/// of `suffixes` beside it, and gives the new name. Throws `std::filesystem::filesystem_error`.
std::filesystem::path SetAside(const std::filesystem::path& path,
                               std::initializer_list<const char*> suffixes = {});

/// Whether `path` lies in or below `folder`, once ".." and links are resolved.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

/// The bytes that may still be written where `path` would go: on the disk of the nearest folder above it
/// that exists. 0 when that cannot be told.
int64_t FreeBytes(const std::filesystem::path& path);

}  // namespace engine
