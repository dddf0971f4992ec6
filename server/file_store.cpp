/*
 * Turns the addresses of requests into files under a data folder and an assets folder, and answers
 * reads and writes of them. Both Get and Put pass the address through Below, which yields a
 * relative path or refuses it. Get then looks for the file's size, which also tells whether it
 * exists, and reads the whole or one range. Put takes bucket keys alone, checks them against what
 * is already stored, and moves a finished draft into place. Nothing is cached between calls, so
 * the disk is the only shared state.
 */
#include "server/file_store.h"

#include <charconv>
#include <climits>
#include <fstream>

#include <fmt/format.h>

#include "server/game/secrets.h"

namespace server {
namespace {

namespace fs = std::filesystem;

// The roots end in a slash, so a match covers whole folder names.
constexpr std::string_view kBundleRoot = "/pelmora_ombrisel/client_source/Android/";
constexpr std::string_view kPackageRoot = "/pelmora_ombrisel/apk/";
constexpr std::string_view kBucketRoot = "/corvane/";

/// What follows `root` and then `skipped` more folders, provided that it only leads downwards.
std::optional<fs::path> Below(std::string_view root, std::string_view address, int skipped = 0) {
  // System calls end a path at a NUL, so they would open another name than the one checked here.
  if (!address.starts_with(root) || address.find('\0') != std::string_view::npos) return std::nullopt;
  fs::path rest;
  for (const fs::path& segment : fs::path(address.substr(root.size()))) {
    // An empty segment comes from a trailing slash, and an absolute one from a second slash after
    // the root; appending the latter would discard the path before it. Skipped folders are checked
    // too.
    if (segment.empty() || segment.is_absolute() || segment == "." || segment == "..") return std::nullopt;
    // With `skipped` at 2, "a/b/c/d" becomes "c/d", and "a/b" leaves nothing, which is refused
    // below.
    if (skipped-- <= 0) rest /= segment;
  }
  return rest.empty() ? std::nullopt : std::optional(rest);
}

std::optional<uintmax_t> SizeOf(const fs::path& file) {
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  return error ? std::nullopt : std::optional(size);
}

// Gives exactly `count` bytes or throws, as when the file has shrunk since its size was taken.
std::string Read(const fs::path& file, uintmax_t offset, uintmax_t count) {
  std::string bytes(count, '\0');
  std::ifstream stream(file, std::ios::binary);
  stream.seekg(static_cast<std::streamoff>(offset)).read(bytes.data(), static_cast<std::streamsize>(count));
  if (!stream) throw std::runtime_error("cannot read " + file.string());
  return bytes;
}

std::optional<uintmax_t> Number(std::string_view text) {
  uintmax_t number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // The digits must fill the text: an empty text, a sign, a trailing character or an overflow
  // gives nothing.
  return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

// Half open: `end` is one past the last byte.
struct Span {
  uintmax_t begin, end;
};

/// Nothing unless the header names a single range; the whole file is a fair answer to any other.
std::optional<Span> ParseRange(std::string_view header, uintmax_t size) {
  constexpr std::string_view kUnit = "bytes=";
  const size_t dash = header.find('-');
  if (!header.starts_with(kUnit) || dash == std::string_view::npos) return std::nullopt;
  const auto first = Number(header.substr(kUnit.size(), dash - kUnit.size()));
  const auto last = Number(header.substr(dash + 1));
  // Of 1,000 bytes, "bytes=0-99" gives 0 to 100, and "bytes=990-5000" is cut to 990 to 1000.
  // Comparing before adding one keeps the largest number from wrapping.
  if (first && last) return Span{*first, *last < size ? *last + 1 : size};
  if (first && dash + 1 == header.size()) return Span{*first, size};
  // A suffix counts from the end: "bytes=-10" of 1,000 bytes gives 990 to 1000, and one longer
  // than the file gives all of it.
  if (last && dash == kUnit.size()) return Span{size - std::min(*last, size), size};
  return std::nullopt;
}

std::string ContentType(const fs::path& file) {
  if (file.extension() == ".jpg") return "image/jpeg";
  return file.extension() == ".txt" || file.extension() == ".log" ? "text/plain" : "application/octet-stream";
}

}  // namespace

// Returns the reason a key cannot be stored, or nothing if none is found, so that Put can answer
// with a bad request before it touches the disk.
std::optional<std::string> FileStore::FaultOfKey(const fs::path& key) const {
  fs::path path = objects_;
  for (const fs::path& segment : key) {
    if (segment.native().size() > NAME_MAX)
      return fmt::format("a part of a key may hold {} bytes at most", NAME_MAX);
    // Tested before the segment is added, so only the parents are held to this; an existing object
    // at the full key may be replaced.
    if (path != objects_ && fs::is_regular_file(path))
      return fmt::format("{} is an object, not a folder", path.lexically_relative(objects_).string());
    path /= segment;
  }
  // PATH_MAX counts the closing NUL, hence a path of exactly that length is refused.
  if (path.native().size() >= PATH_MAX) return "the key is too long to be stored";
  if (fs::is_directory(path)) return fmt::format("{} is a folder of objects, not an object", key.string());
  return std::nullopt;
}

FileStore::FileStore(const fs::path& dataDir, const fs::path& assetsDir)
    : content_(dataDir / "content"),
      objects_(dataDir / "objects"),
      drafts_(dataDir / "drafts"),
      packaged_(assetsDir / "AssetBundle/Android") {
  // Drafts left by an earlier run are of no use. Put makes the folder again when it needs it.
  std::error_code ignored;
  fs::remove_all(drafts_, ignored);
}

fs::path FileStore::Bundle(const fs::path& name) const {
  const fs::path newer = content_ / "bundles" / name;
  // A bundle in the content folder hides the packaged one of the same name. The packaged path is
  // returned unchecked, and Get finds out whether it exists.
  return SizeOf(newer) ? newer : packaged_ / name;
}

std::optional<std::string> FileStore::Notice(std::string_view name) const {
  const auto size = SizeOf(content_ / name);
  return size ? std::optional(Read(content_ / name, 0, *size)) : std::nullopt;
}

std::optional<fs::path> FileStore::Resolve(const std::string& address) const {
  // Every version and channel, the two folders skipped, is offered the same bundles.
  if (const auto name = Below(kBundleRoot, address, 2)) return Bundle(*name);
  if (const auto name = Below(kPackageRoot, address)) return content_ / "apk" / *name;
  if (const auto key = Below(kBucketRoot, address)) return objects_ / *key;
  return std::nullopt;
}

http::Response FileStore::Get(const http::Request& request) const {
  const auto file = Resolve(request.path);
  const auto size = file ? SizeOf(*file) : std::nullopt;
  if (!size) return {http::kNotFound, "no such file"};

  const auto span = ParseRange(request.range, *size);
  if (!span) return {http::kOk, Read(*file, 0, *size), ContentType(*file)};
  // Reached when the range starts at or past the end, as "bytes=1000-" does in 1,000 bytes, and by
  // any "bytes=N-" on an empty file.
  if (span->begin >= span->end) {
    return {.status = http::kRangeNotSatisfiable, .contentRange = fmt::format("bytes */{}", *size)};
  }
  // The header names the last byte itself, so the span 0 to 100 of 1,000 is written "bytes
  // 0-99/1000".
  return {http::kPartialContent, Read(*file, span->begin, span->end - span->begin), ContentType(*file),
          fmt::format("bytes {}-{}/{}", span->begin, span->end - 1, *size)};
}

http::Response FileStore::Put(const http::Request& request) const {
  const auto key = Below(kBucketRoot, request.path);
  if (!key) return {http::kBadRequest, "no such bucket, or a bad key"};
  const fs::path file = objects_ / *key;
  if (const std::optional<std::string> fault = FaultOfKey(*key)) return {http::kBadRequest, *fault};

  // Written aside and renamed, so that nobody is served half an object, nor a draft that a kill left.
  const fs::path draft = drafts_ / RandomToken();
  fs::create_directories(drafts_);
  fs::create_directories(file.parent_path());
  std::ofstream stream(draft, std::ios::binary);
  stream << request.body;
  // Closed before the stream is tested, since the last buffered bytes may fail only when they are
  // flushed.
  stream.close();
  std::error_code error;
  if (stream) fs::rename(draft, file, error);
  if (stream && !error) return {};
  // Passing `error` keeps a failed removal from throwing in place of the exception below.
  fs::remove(draft, error);
  throw std::runtime_error("cannot write " + file.string());
}

}  // namespace server
