#include "engine/assets/bundle.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <sstream>

#include <fmt/format.h>
#include <zip.h>

#include "engine/audio/audio_clip.h"
#include "engine/utf8.h"

namespace engine {
namespace {

constexpr zip_uint64_t kMaxAssetBytes = 64 << 20;
constexpr size_t kPngHeaderBytes = 24;
constexpr std::string_view kSpriteExtension = ".png";
constexpr std::string_view kBorderExtension = ".slice";

}  // namespace

/// The open zip file, shared by the bundle and by sprites that have yet to be decoded.
class Bundle::Archive {
 public:
  explicit Archive(std::filesystem::path path) : file(std::move(path)) {
    zip_.reset(zip_open(file.c_str(), ZIP_RDONLY, nullptr));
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

  /// A stored entry is read where it lies; any other is read whole first.
  static std::unique_ptr<ByteReader> Open(std::shared_ptr<const Archive> archive, const std::string& entry);

  [[noreturn]] void Fail(std::string_view reason) const {
    throw AssetError(fmt::format("{}: {}", file.string(), reason));
  }

  const std::filesystem::path file;
  std::map<std::string, std::string> entries;  ///< By asset name.

 private:
  mutable std::mutex reading_;  // Large sprites are decoded on other threads.
  std::unique_ptr<zip_t, decltype(&zip_discard)> zip_{nullptr, zip_discard};
};

namespace {

/// An entry stored without compression, read a piece at a time. A font is read in many small pieces near
/// one another, so the last few blocks read are kept.
class StoredEntry final : public ByteReader {
 public:
  using OpenFile = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

  StoredEntry(std::shared_ptr<const Bundle::Archive> archive, std::mutex& reading, OpenFile file, size_t size)
      : archive_(std::move(archive)), reading_(reading), file_(std::move(file)), size_(size) {}

  size_t size() const override { return size_; }

  bool Read(size_t offset, std::span<std::byte> into) override {
    if (offset > size_ || into.size() > size_ - offset) return false;
    while (!into.empty()) {
      const Block* block = BlockAt(offset / kBlockBytes * kBlockBytes);
      if (!block) return false;
      const size_t within = offset - block->start;
      const size_t count = std::min(into.size(), block->bytes.size() - within);
      std::copy_n(block->bytes.data() + within, count, into.data());
      into = into.subspan(count);
      offset += count;
    }
    return true;
  }

 private:
  static constexpr size_t kBlockBytes = 16 << 10;
  static constexpr size_t kBlocksKept = 8;
  struct Block {
    size_t start = SIZE_MAX;
    uint64_t lastUse = 0;
    std::vector<std::byte> bytes;
  };

  const Block* BlockAt(size_t start) {
    const auto known = std::ranges::find(blocks_, start, &Block::start);
    Block& block = known != blocks_.end() ? *known : *std::ranges::min_element(blocks_, {}, &Block::lastUse);
    block.lastUse = ++uses_;
    if (block.start == start) return &block;

    block.start = SIZE_MAX;
    block.bytes.resize(std::min(kBlockBytes, size_ - start));
    const std::scoped_lock lock(reading_);
    if (zip_fseek(file_.get(), zip_int64_t(start), SEEK_SET) != 0 ||
        zip_fread(file_.get(), block.bytes.data(), block.bytes.size()) != zip_int64_t(block.bytes.size())) {
      return nullptr;
    }
    block.start = start;
    return &block;
  }

  std::shared_ptr<const Bundle::Archive> archive_;  // Keeps the zip file open.
  std::mutex& reading_;
  OpenFile file_;
  size_t size_;
  std::array<Block, kBlocksKept> blocks_;
  uint64_t uses_ = 0;
};

}  // namespace

std::unique_ptr<ByteReader> Bundle::Archive::Open(std::shared_ptr<const Archive> archive,
                                                  const std::string& entry) {
  {
    const std::scoped_lock lock(archive->reading_);
    zip_stat_t status;
    if (zip_stat(archive->zip_.get(), entry.c_str(), ZIP_FL_ENC_RAW, &status) != 0) return nullptr;
    constexpr zip_uint64_t kKnown = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((status.valid & kKnown) == kKnown && status.comp_method == ZIP_CM_STORE &&
        status.encryption_method == ZIP_EM_NONE && status.size <= kMaxAssetBytes) {
      StoredEntry::OpenFile file(zip_fopen_index(archive->zip_.get(), status.index, 0), zip_fclose);
      if (!file) archive->Fail(entry + " is damaged");
      return std::make_unique<StoredEntry>(archive, archive->reading_, std::move(file), status.size);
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
