/*
 * Builds resource paths and collects assets in a map from bundle path to file name to entry. Every
 * path and file name passes through Lower on its way in and on lookup, so the two always meet in
 * the same spelling. Clashes go to the Mistakes object given at construction, which must outlive
 * this one.
 */
#include "pack/bundles.h"

#include "pack/strings.h"

namespace pack {

std::string CommonSpriteBundle(std::string_view name) {
  return fmt::format("CommonResources/Sprite/Common/{}", name);
}

std::string NodeSpriteBundle(std::string_view node) {
  return fmt::format("UIResources/Node/{}/Sprite/DefaultLoad", node);
}

std::string ConfigBundle(std::string_view name) { return fmt::format("CommonResources/Config/{}", name); }

std::string FontBundle(std::string_view name) { return fmt::format("Font/{}", name); }

std::string ClipBundle(std::string_view kind, std::string_view name) {
  return fmt::format("CommonResources/Audio/{}/{}", kind, name);
}

void Bundles::Declare(std::string_view bundle) { bundles_.try_emplace(Lower(bundle)); }

void Bundles::Add(std::string_view bundle, std::string_view fileName, Asset asset, const Where& where) {
  // Creates the bundle if it is new. On a clash emplace keeps the first entry, and the later asset
  // is dropped.
  const auto [entry, isNew] =
      bundles_[Lower(bundle)].emplace(Lower(fileName), Entry{std::move(asset), where});
  if (!isNew)
    mistakes_.Add(where, "{} already has {}, from {}", bundle, fileName, entry->second.where.ToString());
}

void Bundles::AddSingle(std::string_view bundle, std::string_view extension, Asset asset,
                        const Where& where) {
  // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  const std::string_view name = bundle.substr(bundle.rfind('/') + 1);
  Add(bundle, fmt::format("{}{}", name, extension), std::move(asset), where);
}

bool Bundles::Has(std::string_view bundle) const { return bundles_.contains(Lower(bundle)); }

bool Bundles::HasSprite(std::string_view bundle, std::string_view name) const {
  // Uses find, since operator[] would create the bundle that is only being asked about.
  const auto found = bundles_.find(Lower(bundle));
  return found != bundles_.end() && found->second.contains(Lower(name) + ".png");
}

}  // namespace pack
