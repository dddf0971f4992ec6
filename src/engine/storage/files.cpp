#include "engine/storage/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

/// A draft is named for its file, with this and six letters or digits after it.
constexpr std::string_view kDraftMark = ".draft-";
constexpr size_t kDraftLetters = 6;

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno != EINTR) return false;
    if (count > 0) bytes.remove_prefix(count);
  }
  return fdatasync(descriptor) == 0;
}

/// A draft of its own, locked for as long as it is open, so that a start beside it passes it by.
int OpenDraft(const fs::path& file, std::string& draft) {
  while (true) {
    draft = file.string() + std::string(kDraftMark) + std::string(kDraftLetters, 'X');
    const int descriptor = mkostemp(draft.data(), O_CLOEXEC);  // For its owner only, at first.
    if (descriptor < 0) return descriptor;
    flock(descriptor, LOCK_EX);
    // Another start may have taken it for a kill's leftover before the lock: then it is gone by now.
    struct stat opened{}, named{};
    if (fstat(descriptor, &opened) == 0 && stat(draft.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      return descriptor;
    }
    close(descriptor);
  }
}

bool IsDraft(const fs::path& path) {
  const std::string name = path.filename().string();
  const size_t mark = name.rfind(kDraftMark);
  if (mark == std::string::npos || mark == 0 || name.size() != mark + kDraftMark.size() + kDraftLetters)
    return false;
  return std::ranges::all_of(std::string_view(name).substr(mark + kDraftMark.size()),
                             [](unsigned char letter) { return std::isalnum(letter) != 0; });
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
  std::string draft;
  const int descriptor = OpenDraft(file, draft);
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), file.string());
  if (access == FileAccess::Everyone) fchmod(descriptor, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);

  const bool written = WriteAll(descriptor, bytes) && std::rename(draft.c_str(), file.c_str()) == 0;
  const int reason = errno;
  close(descriptor);
  if (written) return;
  unlink(draft.c_str());
  throw std::system_error(reason, std::generic_category(), file.string());
}

int RemoveDrafts(const fs::path& folder) {
  int removed = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error),
       end;
       !error && entry != end; entry.increment(error)) {
    std::error_code gone;  // It may have been renamed or removed since the folder was read.
    if (!IsDraft(entry->path()) || !entry->is_regular_file(gone)) continue;
    // A draft that its writer still holds is locked; a kill or a crash let go of the lock.
    const int descriptor = open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) continue;
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && unlink(entry->path().c_str()) == 0) ++removed;
    close(descriptor);
  }
  return removed;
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
