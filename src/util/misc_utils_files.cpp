/*
 * Writes, lists and copies files. `CopyDirectory` takes its list from `GetFileInfoFromFolder`, so
 * what is skipped there is not copied either. Writing reports a system error by its result, while
 * listing and copying let the exceptions of `std::filesystem` through.
 */
#include <fnmatch.h>

#include "engine/storage/files.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"

namespace fs = std::filesystem;

bool MiscUtils::CreateTextFile(const Path& filePath, std::string_view contents) {
  return CreateBytesFile(filePath, contents);
}

bool MiscUtils::CreateBytesFile(const Path& filePath, std::string_view bytes) {
  try {
    engine::WriteFile(filePath, bytes);
    return true;
  } catch (const std::system_error& error) {
    LogUtils::LogError(fmt::format("创建文件失败：{}", error.what()), false);
    return false;
  }
}

std::vector<fs::path> MiscUtils::GetFileInfoFromFolder(const Path& folderPath, SearchOption option,
                                                       const std::string& searchPattern) {
  std::vector<Path> files;
  if (!fs::is_directory(folderPath)) return files;
  for (fs::recursive_directory_iterator entry(folderPath), end; entry != end; ++entry) {
    // Moving to the next entry resets this flag, so it is set anew for each one.
    if (option == SearchOption::TopDirectoryOnly) entry.disable_recursion_pending();
    const std::string name = entry->path().filename();
    if (!entry->is_regular_file() || name.ends_with(".DS_Store") || name.ends_with(".meta")) continue;
    // Only the name is matched, not the path, so "*.png" also finds files in subfolders.
    if (fnmatch(searchPattern.c_str(), name.c_str(), 0) == 0) files.push_back(entry->path());
  }
  return files;
}

void MiscUtils::CopyDirectory(const Path& source, const Path& target, bool isDeleteExist, bool isReplace,
                              const std::string& searchPattern) {
  // Both checks come before `remove_all`, so a call they turn down deletes nothing.
  if (!fs::is_directory(source)) throw std::invalid_argument(source.string() + " is not a folder");
  if (isReplace && engine::IsInsideFolder(source, target)) {
    throw std::invalid_argument("replacing " + target.string() + " would delete what is to be copied");
  }
  if (isReplace) fs::remove_all(target);
  // The list is complete before the first copy, so a target inside the source does not feed
  // itself. Folders without a matching file are not made.
  for (const Path& file : GetFileInfoFromFolder(source, SearchOption::AllDirectories, searchPattern)) {
    // From "res" to "out", the file "res/ui/a.png" goes to "out/ui/a.png".
    const Path copy = target / file.lexically_relative(source);
    fs::create_directories(copy.parent_path());
    fs::copy_file(file, copy,
                  isDeleteExist ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing);
  }
}
