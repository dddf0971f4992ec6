/*
 * Loads the shared sprite, font, shader and render texture bundles and finds them again by name.
 * One table ties each bundle member to its name and kind, and loading, lookup and font fallback
 * all walk it. LoadNecessaryBundle has to run before the lookups can give anything but null. Fonts
 * are built on first request and cached until the bundles are loaded again.
 */
#include "framework/common_bundles.h"

#include "framework/bundle_manager.h"

namespace {

using enum CommonBundles::Kind;

// Points to the member and not to a bundle, so one constant table serves any CommonBundles object.
// A bundle without a row is neither loaded nor found by name.
struct Slot {
  BundlePtr CommonBundles::* bundle;
  std::string_view name;
  CommonBundles::Kind kind;
};

constexpr Slot kSlots[] = {
    {&CommonBundles::achievementAb, "Achievement", Sprite},
    {&CommonBundles::autoTagAb, "AutoTag", Sprite},
    {&CommonBundles::rocketAb, "Rocket", Sprite},
    {&CommonBundles::avatorAb, "Avator", Sprite},
    {&CommonBundles::bgmAb, "BGM", Sprite},
    {&CommonBundles::handbookAb, "Handbook", Sprite},
    {&CommonBundles::handbook_hdAb, "Handbook_Hd", Sprite},
    {&CommonBundles::handbook_pixAb, "Handbook_Pix", Sprite},
    {&CommonBundles::picAb, "Pic", Sprite},
    {&CommonBundles::souvenirAb, "Souvenir", Sprite},
    {&CommonBundles::commonAb, "Common", Sprite},
    {&CommonBundles::commonBgAb, "Background", Sprite},
    {&CommonBundles::commonBasicspriteAb, "Basicsprite", Sprite},
    {&CommonBundles::commonButtonAb, "Button", Sprite},
    {&CommonBundles::otherSpriteAb, "OtherSprite", Sprite},
    {&CommonBundles::commonIconAb, "Icon", Sprite},
    {&CommonBundles::fontJdzytj, "jdzytj", Font},
    {&CommonBundles::fontNumFont, "NumFont", Font},
    {&CommonBundles::fontAriblk, "ariblk", Font},
    {&CommonBundles::fontAkrobatBlack, "Akrobat-Black", Font},
    {&CommonBundles::fontSourceHanSansCN_Bold, "SourceHanSansCN_Bold", Font},
    {&CommonBundles::fontSourceHanSansCN_Medium, "SourceHanSansCN_Medium", Font},
    {&CommonBundles::fontSourceHanSansCN_Regular, "SourceHanSansCN_Regular", Font},
    {&CommonBundles::game52Color, "Game52Color", Shader},
    {&CommonBundles::imageColorChangeAb, "imagecolorchange", Shader},
    {&CommonBundles::imageColorChangeVAb, "imagecolorchangev", Shader},
    {&CommonBundles::movieTextureAb, "Movie", RenderTexture},
};

/// The loaded slot of this font or, should it be missing or damaged, of another of its family
/// ("SourceHanSansCN_Bold" for "SourceHanSansCN_Regular"), so that a screen can still say what is wrong.
const Slot* FontSlot(const CommonBundles& bundles, std::string_view name) {
  const size_t underscore = name.rfind('_');
  const Slot* standIn = nullptr;
  for (const Slot& slot : kSlots) {
    if (slot.kind != Font || !(bundles.*slot.bundle)) continue;
    if (slot.name == name) return &slot;
    // The first loaded relative in table order wins, but the search goes on in case the exact font
    // follows. "SourceHanSansCN_Regular" is compared by "SourceHanSansCN_". A name without an
    // underscore must be kept out, since its prefix would be empty and match every font.
    if (underscore != std::string_view::npos && !standIn &&
        slot.name.starts_with(name.substr(0, underscore + 1)))
      standIn = &slot;
  }
  return standIn;
}

}  // namespace

SpritePtr CommonSprite(std::string_view bundleName, const std::string& spriteName) {
  return BundleManager::Instance().GetSprite(spriteName, CommonBundles::Current().Named(bundleName, Sprite));
}

void CommonBundles::LoadNecessaryBundle() {
  for (const Slot& slot : kSlots) this->*slot.bundle = LoadBundle(std::string(slot.name), slot.kind);
  // Cached fonts hold on to the bundles they were made from, so they are dropped for the next
  // request to use the new ones.
  fonts_.clear();
}

BundlePtr CommonBundles::LoadBundle(const std::string& bundleName, Kind type) {
  const BundleManager& bundles = BundleManager::Instance();
  // "Icon" is thus looked for at "/Sprite/Common/Icon" below the common resources folder.
  if (type == Sprite) return bundles.GetSpriteBundle("Common/" + bundleName);
  return bundles.GetBundle((type == Font     ? "Font/"
                            : type == Shader ? "Shader/"
                                             : "RenderTexture/") +
                           bundleName);
}

BundlePtr CommonBundles::Named(std::string_view bundleName, Kind type) const {
  for (const Slot& slot : kSlots) {
    // The kind must match as well as the name. The result is null both for an unknown name and for
    // a bundle that didn't load.
    if (slot.kind == type && slot.name == bundleName) return this->*slot.bundle;
  }
  return nullptr;
}

engine::FontPtr CommonBundles::FontNamed(const std::string& name) {
  engine::FontPtr& font = fonts_[name];
  const Slot* slot = font ? nullptr : FontSlot(*this, name);
  if (slot) {
    const BundlePtr bundle = this->*slot->bundle;
    font = std::make_shared<engine::Font>(
        bundle->file(), [bundle, own = std::string(slot->name)] { return bundle->OpenBytes(own); });
  }
  return font;
}
