#include "engine/assets/bundle.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <sstream>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "engine/audio/audio_clip.h"
#include "engine/utf8.h"

namespace engine {
namespace {

constexpr zip_uint64_t kMaxAssetBytes = 64 << 20;
constexpr size_t kPngHeaderBytes = 24;
constexpr std::string_view kSpriteExtension = ".png";
constexpr std::string_view kBorderExtension = ".slice";

/// The little-endian number of `Bytes` bytes at `at`, or nothing past the end.
template <int Bytes>
std::optional<uint64_t> NumberAt(std::span<const std::byte> file, uint64_t at) {
  if (at > file.size() || file.size() - at < Bytes) return std::nullopt;
  uint64_t number = 0;
  for (int i = Bytes - 1; i >= 0; --i) number = number << 8 | std::to_integer<uint64_t>(file[at + i]);
  return number;
}

/// Where the bytes of the entry `name` begin in a zip file: the directory at its end gives the entry's own
/// header, which they follow. Nothing if the file does not say so soundly.
std::optional<uint64_t> EntryStart(std::span<const std::byte> file, std::string_view name) {
  constexpr uint64_t kEnd = 0x06054b50, kListed = 0x02014b50, kHeader = 0x04034b50;
  constexpr uint64_t kEndBytes = 22, kListedBytes = 46, kHeaderBytes = 30, kLongestComment = 0xFFFF;
  if (file.size() < kEndBytes) return std::nullopt;
  uint64_t end = file.size() - kEndBytes;
  const uint64_t lowest = end > kLongestComment ? end - kLongestComment : 0;
  while (NumberAt<4>(file, end) != kEnd) {
    if (end-- == lowest) return std::nullopt;
  }
  const uint64_t count = NumberAt<2>(file, end + 10).value_or(0);
  uint64_t at = NumberAt<4>(file, end + 16).value_or(file.size());
  for (uint64_t i = 0; i < count; ++i) {
    const std::optional<uint64_t> nameBytes = NumberAt<2>(file, at + 28), extra = NumberAt<2>(file, at + 30),
                                  comment = NumberAt<2>(file, at + 32), header = NumberAt<4>(file, at + 42);
    if (NumberAt<4>(file, at) != kListed || !nameBytes || !extra || !comment || !header ||
        file.size() - at - kListedBytes < *nameBytes) {
      return std::nullopt;
    }
    const auto listed = reinterpret_cast<const char*>(file.data() + at + kListedBytes);
    if (std::string_view(listed, *nameBytes) == name) {
      const std::optional<uint64_t> ownName = NumberAt<2>(file, *header + 26),
                                    ownExtra = NumberAt<2>(file, *header + 28);
      if (NumberAt<4>(file, *header) != kHeader || !ownName || !ownExtra) return std::nullopt;
      return *header + kHeaderBytes + *ownName + *ownExtra;
    }
    at += kListedBytes + *nameBytes + *extra + *comment;
  }
  return std::nullopt;
}

}  // namespace

/// The open zip file, shared by the bundle and by sprites that have yet to be decoded.
class Bundle::Archive {
 public:
  explicit Archive(std::filesystem::path path) : file(std::move(path)) {
    // The zip reader and the mapping read the same file, whatever is moved over its name later.
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info{};
    if (descriptor >= 0 && fstat(descriptor, &info) == 0 && info.st_size > 0) {
      void* map = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
      if (map != MAP_FAILED) mapped_ = {static_cast<const std::byte*>(map), size_t(info.st_size)};
    }
    // The zip reader reads the mapping too: through the descriptor, it would keep a stream and its buffer
    // for as long as the bundle is loaded, some 4 KiB written for each, and the common bundles stay loaded.
    if (!mapped_.empty()) {
      zip_source_t* source = zip_source_buffer_create(mapped_.data(), mapped_.size(), 0, nullptr);
      if (source) zip_.reset(zip_open_from_source(source, ZIP_RDONLY, nullptr));
      if (source && !zip_) zip_source_free(source);
      close(descriptor);
    } else if (descriptor >= 0) {
      // It owns the descriptor once it has opened it.
      zip_.reset(zip_fdopen(descriptor, ZIP_RDONLY, nullptr));
      if (!zip_) close(descriptor);
    }
    if (!zip_) Fail("it is not a readable bundle");
    for (zip_int64_t i = 0, count = zip_get_num_entries(zip_.get(), 0); i < count; ++i) {
      const char* entry = zip_get_name(zip_.get(), i, ZIP_FL_ENC_RAW);
      if (!entry) Fail("an entry has no name");
      const std::string name = entry;
      if (!name.ends_with(kBorderExtension)) entries.emplace(name.substr(0, name.rfind('.')), name);
    }
  }

  std::optional<std::string> Read(const std::string& entry, zip_uint64_t atMost = kMaxAssetBytes) const {
    const std::scoped_lock lock(reading_);
    zip_stat_t status;
    if (zip_stat(zip_.get(), entry.c_str(), ZIP_FL_ENC_RAW, &status) != 0) return std::nullopt;
    if (status.size > kMaxAssetBytes) Fail(entry + " is too large");
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(zip_.get(), status.index, 0),
                                                                zip_fclose);
    std::string bytes(std::min(status.size, atMost), '\0');
    const bool read = in && zip_fread(in.get(), bytes.data(), bytes.size()) == std::ssize(bytes);
    // The checksum is compared only on reading past the end.
    char beyond = 0;
    if (!read || (status.size <= atMost && zip_fread(in.get(), &beyond, 1) != 0)) Fail(entry + " is damaged");
    return bytes;
  }

  ~Archive() {
    zip_.reset();  // before the mapping that it reads
    if (!mapped_.empty()) munmap(const_cast<std::byte*>(mapped_.data()), mapped_.size());
  }

  /// A stored entry is read where it lies; any other is read whole first.
  static std::unique_ptr<ByteReader> Open(std::shared_ptr<const Archive> archive, const std::string& entry);

  [[noreturn]] void Fail(std::string_view reason) const {
    throw AssetError(fmt::format("{}: {}", file.string(), reason));
  }

  const std::filesystem::path file;
  std::map<std::string, std::string> entries;  ///< By asset name.

 private:
  /// The bytes of the stored entry of `status` where they lie in the mapped file. A bundle is replaced by
  /// another file moved over it, never written where it lies, so the mapping holds what the zip file does
  /// for as long as the bundle is open.
  std::span<const std::byte> Stored(const zip_stat_t& status) const;

  mutable std::mutex reading_;  // Large sprites are decoded on other threads.
  std::unique_ptr<zip_t, decltype(&zip_discard)> zip_{nullptr, zip_discard};
  std::span<const std::byte> mapped_;
};

std::span<const std::byte> Bundle::Archive::Stored(const zip_stat_t& status) const {
  const std::optional<uint64_t> start = EntryStart(mapped_, status.name);
  if (!start || *start > mapped_.size() || mapped_.size() - *start < status.size)
    Fail(std::string(status.name) + " is damaged");
  return mapped_.subspan(*start, status.size);
}

std::unique_ptr<ByteReader> Bundle::Archive::Open(std::shared_ptr<const Archive> archive,
                                                  const std::string& entry) {
  {
    const std::scoped_lock lock(archive->reading_);
    zip_stat_t status;
    if (zip_stat(archive->zip_.get(), entry.c_str(), ZIP_FL_ENC_RAW, &status) != 0) return nullptr;
    constexpr zip_uint64_t kKnown = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((status.valid & kKnown) == kKnown && status.comp_method == ZIP_CM_STORE &&
        status.encryption_method == ZIP_EM_NONE && status.size > 0 && status.size <= kMaxAssetBytes) {
      const std::span<const std::byte> bytes = archive->Stored(status);
      // What the zip reader finds at the entry's start is what the mapping holds there.
      const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(
          zip_fopen_index(archive->zip_.get(), status.index, 0), zip_fclose);
      std::array<std::byte, 64> first{};
      const auto count = zip_int64_t(std::min(first.size(), bytes.size()));
      if (!in || zip_fread(in.get(), first.data(), zip_uint64_t(count)) != count ||
          !std::equal(first.begin(), first.begin() + count, bytes.begin())) {
        archive->Fail(entry + " is damaged");
      }
      // What is read of it stays in the file cache, and nothing of it is copied into the process.
      return ByteReader::Over(bytes, archive);
    }
  }
  std::optional<std::string> bytes = archive->Read(entry);
  return bytes ? ByteReader::FromBytes(*std::move(bytes)) : nullptr;
}

BundlePtr Bundle::Load(const std::filesystem::path& file) {
  return std::make_shared<Bundle>(std::make_shared<Archive>(file));
}

const std::filesystem::path& Bundle::file() const { return archive_->file; }

std::optional<std::string> Bundle::LoadBytes(std::string_view name) const {
  const auto entry = archive_->entries.find(utf8::ToLower(name));
  return entry == archive_->entries.end() ? std::nullopt : archive_->Read(entry->second);
}

std::unique_ptr<ByteReader> Bundle::OpenBytes(std::string_view name) const {
  const auto entry = archive_->entries.find(utf8::ToLower(name));
  return entry == archive_->entries.end() ? nullptr : Archive::Open(archive_, entry->second);
}

SpritePtr Bundle::LoadSprite(std::string_view name) {
  const std::string key = utf8::ToLower(name);
  if (const auto known = sprites_.find(key); known != sprites_.end()) return known->second;

  const std::string entry = key + std::string(kSpriteExtension);
  const std::optional<std::string> header = archive_->Read(entry, kPngHeaderBytes);
  if (!header) return nullptr;
  const std::optional<PixelSize> size = Picture::Measure(*header);
  if (!size) archive_->Fail(entry + " is not a picture");

  Insets border;
  std::istringstream(archive_->Read(key + std::string(kBorderExtension)).value_or("")) >> border.left >>
      border.bottom >> border.right >> border.top;
  return sprites_[key] = std::make_shared<Sprite>(key, *size, border, [archive = archive_, entry] {
           std::optional<Picture> picture = Picture::Decode(archive->Read(entry).value_or(""));
           if (!picture) archive->Fail(entry + " is not a picture");
           return *std::move(picture);
         });
}

std::vector<SpritePtr> Bundle::LoadAllSprites() {
  std::vector<SpritePtr> all;
  for (const auto& [name, entry] : archive_->entries) {
    if (SpritePtr sprite = LoadSprite(name)) all.push_back(std::move(sprite));
  }
  return all;
}

AudioClipPtr Bundle::LoadClip(std::string_view name) const {
  // Music stays in the bundle, read as it plays: held in memory, a piece of a few minutes takes most of a
  // MiB.
  std::unique_ptr<ByteReader> file = OpenBytes(name);
  if (!file) return nullptr;
  AudioClipPtr clip = AudioClip::FromFile(std::string(name), std::move(file));
  if (!clip) archive_->Fail(fmt::format("{} is not a sound", name));
  return clip;
}

}  // namespace engine
