/*
 * Reads the list of resource bundles and works out what the local files lack or have too much of.
 * The downloaded list and the packaged one pass through the same parser, so later code can rely on
 * well-formed digests and lengths. FindDownloads weighs both lists against the files on disk and
 * the damage that BundleManager has recorded, and changes both disk and record on the way.
 */
#include "app/manifest.h"

#include <nlohmann/json.hpp>

#include "framework/bundle_manager.h"
#include "util/constant_utils.h"
#include "util/global_variable_utils.h"
#include "util/misc_utils.h"
#include "util/packaged_files.h"
#include "util/parse.h"

namespace fs = std::filesystem;

namespace {

// An MD5 digest has 16 bytes, each written as two hexadecimal digits.
constexpr size_t kMd5Digits = 32;

// Empty text passes, so callers must test the length or the parts as well.
bool ConsistsOf(std::string_view text, std::string_view characters) {
  return text.find_first_not_of(characters) == std::string_view::npos;
}

// Backslashes count as separators, so "a\..\b" is refused like "a/../b". A leading slash leaves an
// empty first segment and is refused too, while "a..b" passes, since only a whole segment of two
// dots climbs. A NUL would cut the path short once it is passed on as a C string.
bool StaysInside(const std::string& name) {
  const std::vector<std::string> segments = Split(ReplaceAll(name, "\\", "/"), '/');
  return !segments.front().empty() && std::ranges::count(segments, "..") == 0 &&
         name.find('\0') == std::string::npos;
}

void DeleteUnlisted(const fs::path& folder, const std::string& prefix, const std::set<std::string>& listed) {
  // The entries are gathered first, because it is unspecified whether a running iterator notices
  // removals.
  for (const auto& entry : std::vector(fs::directory_iterator(folder), fs::directory_iterator())) {
    const std::string name = prefix + entry.path().filename().string();
    // Links are not followed: a link to a folder is treated as a file, and what it points to is
    // not entered.
    const bool isFolder = fs::is_directory(entry.symlink_status());
    if (isFolder) DeleteUnlisted(entry.path(), name + '/', listed);
    // A folder is judged after its contents, so nested folders that have become empty disappear
    // from the inside outwards.
    if (isFolder ? fs::is_empty(entry) : !listed.contains(name)) fs::remove(entry);
  }
}

}  // namespace

std::optional<Manifest> Manifest::Parse(std::string_view text) {
  const Json json = JsonExtension::Parse(text);
  const Json& rows = JsonExtension::Field(json, "files");
  if (!rows.is_array()) return std::nullopt;

  Manifest manifest{.version = JsonExtension::TryGetString(json, "version")};
  for (const Json& row : rows) {
    Entry entry{.file = JsonExtension::TryGetString(row, "file"),
                .md5 = JsonExtension::TryGetString(row, "md5"),
                .fileLength = JsonExtension::TryGetInt(row, "fileLength", -1)};
    // Capital digits are refused, because digests are later compared as text. A missing length
    // reads as -1 and is refused as well.
    const bool hasDigest = entry.md5.size() == kMd5Digits && ConsistsOf(entry.md5, "0123456789abcdef");
    if (!hasDigest || entry.fileLength < 0) return std::nullopt;
    if (StaysInside(entry.file)) manifest.files.push_back(std::move(entry));
  }
  return manifest;
}

std::vector<DownloadManager::BundleInfo> Manifest::FindDownloads(const Manifest& packaged,
                                                                 const std::string& bundleUrl) const {
  // Looking up a file that is not packaged yields an empty digest, which cannot equal the 32
  // digits that Parse demands.
  std::map<std::string, std::string> packagedDigests;
  for (const Entry& entry : packaged.files) packagedDigests[entry.file] = entry.md5;

  const std::set<std::string> damaged = BundleManager::DamagedBundles();
  const fs::path folder = GlobalVariableUtils::AssetBundleFolderPath();
  const fs::path packagedFolder = GlobalVariableUtils::StreamingAssetBundleFolderPath();
  std::vector<DownloadManager::BundleInfo> downloads;
  for (const Entry& entry : files) {
    const fs::path path = folder / entry.file;
    const bool isDamaged = damaged.contains(entry.file);
    // A packaged bundle that has gone missing is fetched as a damaged one is.
    const bool isPackaged = packagedDigests[entry.file] == entry.md5 &&
                            PackagedFiles::FileExistByStreaming(packagedFolder / entry.file);
    if (isPackaged && !isDamaged) {
      std::error_code failed;
      if (fs::is_regular_file(path, failed) && !fs::remove(path, failed)) {
        engine::LogError(fmt::format("Cannot delete {}: {}", path.string(), failed.message()));
      }
    } else if (MiscUtils::GetMD5HashFromFile(path) != entry.md5 ||
               BundleManager::DamagedThisRun().contains(entry.file)) {
      // A copy that was found damaged is fetched again, even though it bears the digest that was asked for.
      downloads.push_back({bundleUrl + entry.file, path, entry.fileLength, entry.md5});
    } else if (isDamaged) {
      // Reached only when the downloaded copy has the listed digest and was not found damaged in
      // this run, so the older record no longer applies.
      BundleManager::ForgetDamage(entry.file);
    }
  }
  return downloads;
}

std::set<std::string> Manifest::Files() const {
  std::set<std::string> names;
  for (const Entry& entry : files) names.insert(entry.file);
  return names;
}

Manifest Manifest::Packaged() {
  // A list that cannot be read ends as an empty manifest, and FindDownloads then counts no bundle
  // as packaged.
  const auto path =
      GlobalVariableUtils::StreamingAssetBundleFolderPath() / ConstantUtils::BundleInfoConfigName;
  const std::optional<std::string> text = PackagedFiles::GetFileByStreaming(path);
  return Parse(text.value_or("")).value_or(Manifest());
}

void Manifest::DeleteUnlistedDownloads() const {
  const fs::path folder = GlobalVariableUtils::AssetBundleFolderPath();
  // Iterating over a missing folder would throw.
  if (!fs::exists(folder)) return;
  DeleteUnlisted(folder, "", Files());
}

std::string Manifest::DigestOf(const std::string& bundlePath) const {
  // Only the path asked for is lowered, so "CommonResources/HotFix" matches an entry
  // "commonresources/hotfix", but an entry with capitals is not found.
  const auto entry = std::ranges::find(files, utf8::ToLower(bundlePath), &Entry::file);
  return entry == files.end() ? "" : entry->md5;
}

bool IsVersion(std::string_view text) {
  const std::vector<std::string> parts = Split(text, '.');
  // "1.2.3" passes, while "1.2" has too few parts. The character test also keeps out signs, as in
  // "1.-2.3".
  return parts.size() == 3 && ConsistsOf(text, "0123456789.") &&
         std::ranges::all_of(parts,
                             [](const std::string& part) { return ParseNumber<int>(part).has_value(); });
}
