// The bundles that stay loaded for the whole run: the common sprites and the fonts.
#pragma once

#include <map>
#include <string>

#include "engine/prelude.h"

/// A sprite of a common bundle, such as CommonSprite("Avator", "icon_0"). Null when there is none.
SpritePtr CommonSprite(std::string_view bundleName, const std::string& spriteName);

class CommonBundles {
 public:
  enum class Kind : uint8_t { Sprite = 1, Font, Shader, RenderTexture };

  static CommonBundles& Current() { return Shared<CommonBundles>(); }

  /// Fills the slots anew, as after an update. One whose bundle is missing stays empty.
  void LoadNecessaryBundle();
  static BundlePtr LoadBundle(const std::string& bundleName, Kind type);

  /// Null when no slot has that name and kind, or it is empty.
  BundlePtr Named(std::string_view bundleName, Kind type) const;
  engine::FontPtr FontNamed(const std::string& name);

  BundlePtr achievementAb, autoTagAb, rocketAb, avatorAb, bgmAb, handbookAb, handbook_hdAb, handbook_pixAb,
      picAb, souvenirAb, commonAb, commonBgAb, commonBasicspriteAb, commonButtonAb, otherSpriteAb,
      commonIconAb;
  BundlePtr fontJdzytj, fontNumFont, fontAriblk, fontAkrobatBlack, fontSourceHanSansCN_Bold,
      fontSourceHanSansCN_Medium, fontSourceHanSansCN_Regular;
  BundlePtr game52Color, imageColorChangeAb, imageColorChangeVAb, movieTextureAb;
  /// Only a hot fix fills this one.
  BundlePtr iconAb;

 private:
  std::map<std::string, engine::FontPtr> fonts_;
};
