#include "engine/assets/bundle.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "engine/audio/audio_clip.h"
#include "engine/utf8.h"

namespace engine {
namespace {

constexpr uint64_t kMaxAssetBytes = 64 << 20;
constexpr size_t kPngHeaderBytes = 24;
constexpr std::string_view kSpriteExtension = ".png";
constexpr std::string_view kBorderExtension = ".slice";

// The zip file's records that a bundle reads: the end of its directory, an entry of the directory, and the
// header that comes before each entry's bytes.
constexpr uint64_t kEnd = 0x06054b50, kListed = 0x02014b50, kHeader = 0x04034b50;
constexpr uint64_t kEndBytes = 22, kListedBytes = 46, kHeaderBytes = 30, kLongestComment = 0xFFFF;
constexpr uint64_t kStored = 0, kDeflated = 8;
constexpr uint64_t kEncrypted = 1;  // of an entry's flags

/// The little-endian number of `Bytes` bytes at `at`, or nothing past the end.
template <int Bytes>
std::optional<uint64_t> NumberAt(std::span<const std::byte> file, uint64_t at) {
  if (at > file.size() || file.size() - at < Bytes) return std::nullopt;
  uint64_t number = 0;
  for (int i = Bytes - 1; i >= 0; --i) number = number << 8 | std::to_integer<uint64_t>(file[at + i]);
  return number;
}

/// An entry as the directory lists it.
struct Listed {
  std::string_view name;
  uint64_t method = 0, flags = 0, crc = 0, packedBytes = 0, bytes = 0, header = 0;
};

/// The entry of the directory at `at`, whose name lies whole in the file, or nothing.
std::optional<Listed> ListedAt(std::span<const std::byte> file, uint64_t at) {
  const std::optional<uint64_t> nameBytes = NumberAt<2>(file, at + 28), header = NumberAt<4>(file, at + 42);
  if (NumberAt<4>(file, at) != kListed || !nameBytes || !header ||
      file.size() - at - kListedBytes < *nameBytes) {
    return std::nullopt;
  }
  return Listed{.name = {reinterpret_cast<const char*>(file.data() + at + kListedBytes), size_t(*nameBytes)},
                .method = *NumberAt<2>(file, at + 10),
                .flags = *NumberAt<2>(file, at + 8),
                .crc = *NumberAt<4>(file, at + 16),
                .packedBytes = *NumberAt<4>(file, at + 20),
                .bytes = *NumberAt<4>(file, at + 24),
                .header = *header};
}

/// The asset that an entry holds: its name without the last extension.
std::string_view AssetOf(std::string_view entry) { return entry.substr(0, entry.rfind('.')); }

}  // namespace

/// The mapped zip file, shared by the bundle and by sprites that have yet to be decoded. Nothing of the file
/// is copied: its entries are found through their places in the directory, sorted by name, and their bytes
/// read where they lie. The mapping is only read, so any thread may read at once.
class Bundle::Archive {
 public:
  explicit Archive(std::filesystem::path path) : file(std::move(path)) {
    // The bundle reads the same file, whatever is moved over its name later.
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info{};
    if (descriptor >= 0 && fstat(descriptor, &info) == 0 && info.st_size > 0) {
      void* map = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
      if (map != MAP_FAILED) mapped_ = {static_cast<const std::byte*>(map), size_t(info.st_size)};
    }
    if (descriptor >= 0) close(descriptor);
    if (!List()) {
      Unmap();
      Fail("it is not a readable bundle");
    }
  }

  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  ~Archive() { Unmap(); }

  /// The first `atMost` bytes of the entry, or all of them; the checksum is compared when all are read.
  std::optional<std::string> Read(std::string_view entry, uint64_t atMost = kMaxAssetBytes) const {
    const std::optional<Listed> listed = Find(entry);
    if (!listed) return std::nullopt;
    if (listed->bytes > kMaxAssetBytes) Fail(std::string(entry) + " is too large");
    const std::span<const std::byte> packed = Bytes(*listed);
    std::string bytes(std::min(listed->bytes, atMost), '\0');
    const bool isWhole = bytes.size() == listed->bytes;
    if (listed->method == kStored) {
      if (packed.size() != listed->bytes) Fail(std::string(entry) + " is damaged");
      std::memcpy(bytes.data(), packed.data(), bytes.size());
    } else if (!Inflate(packed, bytes, isWhole)) {
      Fail(std::string(entry) + " is damaged");
    }
    if (isWhole && !IsSound(std::as_bytes(std::span(bytes)), *listed))
      Fail(std::string(entry) + " is damaged");
    return bytes;
  }

  /// A stored entry is read where it lies, its checksum compared first if `isChecked`; any other is read
  /// whole first.
  static std::unique_ptr<ByteReader> Open(std::shared_ptr<const Archive> archive, std::string_view entry,
                                          bool isChecked = false) {
    const std::optional<Listed> listed = archive->Find(entry);
    if (!listed) return nullptr;
    if (listed->method == kStored && listed->bytes > 0 && listed->bytes <= kMaxAssetBytes) {
      const std::span<const std::byte> bytes = archive->Bytes(*listed);
      if (bytes.size() != listed->bytes || (isChecked && !IsSound(bytes, *listed)))
        archive->Fail(std::string(entry) + " is damaged");
      // What is read of it stays in the file cache, and nothing of it is copied into the process.
      return ByteReader::Over(bytes, archive);
    }
    std::optional<std::string> bytes = archive->Read(entry);
    return bytes ? ByteReader::FromBytes(*std::move(bytes)) : nullptr;
  }

  /// The entry that holds the asset, the first that the directory lists if several do, but for borders.
  std::optional<std::string_view> EntryOf(std::string_view asset) const {
    std::optional<uint32_t> first;
    const auto consider = [&](uint32_t at) {
      if (!NameAt(at).ends_with(kBorderExtension) && (!first || at < *first)) first = at;
    };
    // An entry without an extension holds the asset of its whole name; the others sort together.
    if (const auto at = Place(asset); at != sorted_.end() && NameAt(*at) == asset && AssetOf(asset) == asset)
      consider(*at);
    const std::string dotted = std::string(asset) + '.';
    for (auto at = Place(dotted); at != sorted_.end() && NameAt(*at).starts_with(dotted); ++at) {
      if (AssetOf(NameAt(*at)) == asset) consider(*at);
    }
    if (!first) return std::nullopt;
    return NameAt(*first);
  }

  /// The assets, in the order of their names.
  std::vector<std::string> Assets() const {
    std::vector<std::string> assets;
    for (const uint32_t at : sorted_) {
      if (const std::string_view name = AssetOf(NameAt(at)); EntryOf(name) == NameAt(at))
        assets.emplace_back(name);
    }
    std::ranges::sort(assets);
    return assets;
  }

  [[noreturn]] void Fail(std::string_view reason) const {
    throw AssetError(fmt::format("{}: {}", file.string(), reason));
  }

  const std::filesystem::path file;

 private:
  /// Finds the directory and sorts its entries by name; false if the file is no zip file, or one whose
  /// directory lists a name twice or an entry that it cannot hold.
  bool List() {
    if (mapped_.size() < kEndBytes) return false;
    uint64_t end = mapped_.size() - kEndBytes;
    const uint64_t lowest = end > kLongestComment ? end - kLongestComment : 0;
    while (NumberAt<4>(mapped_, end) != kEnd) {
      if (end-- == lowest) return false;
    }
    const uint64_t count = *NumberAt<2>(mapped_, end + 10);
    uint64_t at = *NumberAt<4>(mapped_, end + 16);
    sorted_.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
      const std::optional<uint64_t> extra = NumberAt<2>(mapped_, at + 30),
                                    comment = NumberAt<2>(mapped_, at + 32);
      const std::optional<Listed> listed = ListedAt(mapped_, at);
      if (!listed || !extra || !comment || listed->name.empty()) return false;
      sorted_.push_back(uint32_t(at));
      at += kListedBytes + listed->name.size() + *extra + *comment;
      if (at > end) return false;
    }
    std::ranges::sort(sorted_, {}, [&](uint32_t each) { return NameAt(each); });
    return std::ranges::adjacent_find(sorted_, {}, [&](uint32_t each) { return NameAt(each); }) ==
           sorted_.end();
  }

  std::string_view NameAt(uint32_t at) const { return ListedAt(mapped_, at)->name; }

  /// The first entry whose name does not sort before `name`.
  std::vector<uint32_t>::const_iterator Place(std::string_view name) const {
    return std::ranges::lower_bound(sorted_, name, {}, [&](uint32_t each) { return NameAt(each); });
  }

  std::optional<Listed> Find(std::string_view entry) const {
    const auto at = Place(entry);
    if (at == sorted_.end() || NameAt(*at) != entry) return std::nullopt;
    return ListedAt(mapped_, *at);
  }

  /// The entry's bytes as they lie in the file, after its own header; empty if the file does not hold them
  /// whole, or they are encrypted or packed in a way that the bundle does not read.
  std::span<const std::byte> Bytes(const Listed& listed) const {
    const std::string entry(listed.name);
    if (listed.flags & kEncrypted || (listed.method != kStored && listed.method != kDeflated))
      Fail(entry + " is damaged");
    const std::optional<uint64_t> nameBytes = NumberAt<2>(mapped_, listed.header + 26),
                                  extra = NumberAt<2>(mapped_, listed.header + 28);
    if (NumberAt<4>(mapped_, listed.header) != kHeader || !nameBytes || !extra) Fail(entry + " is damaged");
    const uint64_t start = listed.header + kHeaderBytes + *nameBytes + *extra;
    if (start > mapped_.size() || mapped_.size() - start < listed.packedBytes) Fail(entry + " is damaged");
    return mapped_.subspan(start, listed.packedBytes);
  }

  /// Whether the entry's whole bytes give the checksum that the directory lists.
  static bool IsSound(std::span<const std::byte> bytes, const Listed& listed) {
    return crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())) ==
           listed.crc;
  }

  /// Unpacks into `bytes` as many bytes as it holds; if `isWhole`, the packed bytes must give no more.
  static bool Inflate(std::span<const std::byte> packed, std::string& bytes, bool isWhole) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(packed.data()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = uInt(bytes.size());
    int result = bytes.empty() ? Z_OK : inflate(&stream, Z_SYNC_FLUSH);
    while (result == Z_OK && stream.avail_out > 0 && stream.avail_in > 0)
      result = inflate(&stream, Z_SYNC_FLUSH);
    bool isRead =
        stream.avail_out == 0 && (result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR);
    if (isRead && isWhole && result != Z_STREAM_END) {
      // Nothing may come after the last byte that the directory counts.
      std::byte beyond{};
      stream.next_out = reinterpret_cast<Bytef*>(&beyond);
      stream.avail_out = 1;
      isRead = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 1;
    }
    inflateEnd(&stream);
    return isRead;
  }

  void Unmap() {
    if (!mapped_.empty()) munmap(const_cast<std::byte*>(mapped_.data()), mapped_.size());
    mapped_ = {};
  }

  std::span<const std::byte> mapped_;
  /// Where each entry lies in the directory, in the order of their names.
  std::vector<uint32_t> sorted_;
};

BundlePtr Bundle::Load(const std::filesystem::path& file) {
  return std::make_shared<Bundle>(std::make_shared<Archive>(file));
}

const std::filesystem::path& Bundle::file() const { return archive_->file; }

std::optional<std::string> Bundle::LoadBytes(std::string_view name) const {
  const std::optional<std::string_view> entry = archive_->EntryOf(utf8::ToLower(name));
  return entry ? archive_->Read(*entry) : std::nullopt;
}

std::unique_ptr<ByteReader> Bundle::OpenBytes(std::string_view name) const {
  const std::optional<std::string_view> entry = archive_->EntryOf(utf8::ToLower(name));
  return entry ? Archive::Open(archive_, *entry) : nullptr;
}

std::unique_ptr<ByteReader> Bundle::OpenChecked(std::string_view name) const {
  const std::optional<std::string_view> entry = archive_->EntryOf(utf8::ToLower(name));
  return entry ? Archive::Open(archive_, *entry, /*isChecked=*/true) : nullptr;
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
  for (const std::string& name : archive_->Assets()) {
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
