// The bundles that a run will write. Steps add to them, and later steps ask what exists.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "pack/asset.h"
#include "pack/mistakes.h"

namespace pack {

/// Resource paths, as the game spells them.
std::string CommonSpriteBundle(std::string_view name);
std::string NodeSpriteBundle(std::string_view node);
std::string ConfigBundle(std::string_view name);
std::string FontBundle(std::string_view name);
/// `kind` is "Music" or "Sound".
std::string ClipBundle(std::string_view kind, std::string_view name);

/// Paths and names may be given in any case; they are kept in lower case.
class Bundles {
 public:
  struct Entry {
    Asset asset;
    Where where;
  };
  /// By file name, such as "logo.png".
  using Entries = std::map<std::string, Entry>;

  explicit Bundles(Mistakes& mistakes) : mistakes_(mistakes) {}

  /// Makes the bundle exist even if nothing is added to it.
  void Declare(std::string_view bundle);

  /// A second entry of one file name is a mistake.
  void Add(std::string_view bundle, std::string_view fileName, Asset asset, const Where& where);

  /// Adds a bundle whose one asset is named after the path's last element: a table, template, clip or font.
  void AddSingle(std::string_view bundle, std::string_view extension, Asset asset, const Where& where);

  bool Has(std::string_view bundle) const;
  bool HasSprite(std::string_view bundle, std::string_view name) const;

  const std::map<std::string, Entries>& All() const { return bundles_; }

 private:
  Mistakes& mistakes_;
  std::map<std::string, Entries> bundles_;
};

}  // namespace pack
