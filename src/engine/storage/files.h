// Whole files, read and written safely. Bytes are held in strings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class FileAccess : uint8_t { Everyone, OwnerOnly };

/// Nothing when it is no readable, ordinary file.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

/// Makes the folder if need be. A failure, which throws `std::system_error`, or a kill at any moment leaves
/// the old file or the new one, never a part.
void WriteFile(const std::filesystem::path& file, std::string_view bytes,
               FileAccess access = FileAccess::Everyone);

/// Whether `path` lies in or below `folder`, once ".." and links are resolved.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace engine
