#include "engine/storage/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) bytes.remove_prefix(count);
  }
  return fdatasync(descriptor) == 0;
}

}  // namespace

std::optional<std::string> ReadFile(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  if (error) return std::nullopt;
  std::string bytes(size, '\0');
  if (!std::ifstream(file, std::ios::binary).read(bytes.data(), std::ssize(bytes))) return std::nullopt;
  return bytes;
}

void WriteFile(const fs::path& file, std::string_view bytes, FileAccess access) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::string draft = file.string() + ".XXXXXX";
  const int descriptor = mkostemp(draft.data(), O_CLOEXEC);  // For its owner only, at first.
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), file.string());
  if (access == FileAccess::Everyone) fchmod(descriptor, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);

  const bool written = WriteAll(descriptor, bytes) && std::rename(draft.c_str(), file.c_str()) == 0;
  const int reason = errno;
  close(descriptor);
  if (written) return;
  unlink(draft.c_str());
  throw std::system_error(reason, std::generic_category(), file.string());
}

fs::path SetAside(const fs::path& path, std::initializer_list<const char*> suffixes) {
  std::string aside;
  for (int number = 1; aside.empty() || fs::exists(aside); ++number) {
    aside = fmt::format("{}.damaged-{}", path.string(), number);
  }
  for (const char* suffix : suffixes) {
    if (fs::exists(path.string() + suffix)) fs::rename(path.string() + suffix, aside + suffix);
  }
  fs::rename(path, aside);
  return aside;
}

int64_t FreeBytes(const fs::path& path) {
  std::error_code error;
  fs::path existing = fs::absolute(path, error);
  while (!error && !fs::exists(existing, error) && existing.has_relative_path())
    existing = existing.parent_path();
  const fs::space_info space = fs::space(existing, error);
  return error ? 0 : static_cast<int64_t>(space.available);
}

bool IsInsideFolder(const fs::path& path, const fs::path& folder) {
  if (path.native().find('\0') != std::string::npos) return false;
  std::error_code pathError, folderError;
  const fs::path below =
      fs::weakly_canonical(path, pathError).lexically_relative(fs::weakly_canonical(folder, folderError));
  return !pathError && !folderError && !below.empty() && *below.begin() != "..";
}

}  // namespace engine
