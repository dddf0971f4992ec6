// A resource bundle: one zip file of named assets. Names are lower case and carry no extension.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/byte_reader.h"
#include "engine/assets/sprite.h"

namespace engine {

class AudioClip;
class Bundle;
using AudioClipPtr = std::shared_ptr<const AudioClip>;
using BundlePtr = std::shared_ptr<Bundle>;

/// A bundle, or an asset in it, is damaged. The message names the file.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The file may be replaced while it is loaded. Assets taken from a bundle outlive it, so unloading is
/// simply letting go. A missing asset gives nothing; a damaged one throws `AssetError`.
class Bundle {
 public:
  static BundlePtr Load(const std::filesystem::path& file);

  const std::filesystem::path& file() const;
  /// The asset's bytes, whatever its kind.
  std::optional<std::string> LoadBytes(std::string_view name) const;
  /// The asset's bytes to be read as they are needed, or nothing if there is no such asset.
  std::unique_ptr<ByteReader> OpenBytes(std::string_view name) const;
  /// The same, for bytes that are kept and read whole: their checksum is compared first, where those of an
  /// entry that is read piece by piece never are.
  std::unique_ptr<ByteReader> OpenChecked(std::string_view name) const;
  SpritePtr LoadSprite(std::string_view name);
  /// In the order of their names.
  std::vector<SpritePtr> LoadAllSprites();
  AudioClipPtr LoadClip(std::string_view name) const;

  class Archive;
  explicit Bundle(std::shared_ptr<Archive> archive) : archive_(std::move(archive)) {}

 private:
  std::shared_ptr<Archive> archive_;
  std::map<std::string, SpritePtr> sprites_;
};

}  // namespace engine
