// Turns SVG into PNG sprites.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "pack/asset.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace pack {

/// A reference names a picture that exists already:
///   "emoji:cactus"    a Fluent flat emoji
///   "mdi:cog"         a Material Design icon, in the inherited fill
///   "atlas:Greece"    a country's outline (see atlas.h)
///   "art:parts/palm"  content/art/parts/palm.svg
/// An SVG places one with <image href="emoji:cactus" x="" y="" width="" height=""/>, and it stays a vector.
/// An unknown reference fails the conversion, and is reported where the asset was added.
class Pictures {
 public:
  Pictures(std::filesystem::path art, std::filesystem::path packages);

  /// At the SVG's own size.
  Asset FromSvg(std::string svg) const;

  /// A square of `size` pixels. Icons come out white, to be tinted. `disc` is a colour to stand on.
  Asset FromReference(std::string_view reference, int size, std::string_view disc = {}) const;

 private:
  std::string InputsOf(std::string_view svg, int depth) const;
  std::filesystem::path ArtFile(std::string_view name) const;
  std::string SourceOf(std::string_view reference) const;
  std::string EmojiSource(const std::string& name) const;
  void Load(pugi::xml_document& document, const std::string& svg, int depth) const;
  void Place(pugi::xml_node image, int depth) const;

  std::filesystem::path art_;
  std::filesystem::path packages_;
  std::string packageVersions_;
  mutable std::mutex emojiMutex_;
  mutable std::map<std::string, std::string> emoji_;  ///< Read when the first one is needed.
};

}  // namespace pack
