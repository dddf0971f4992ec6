// The folders of downloaded and packaged files. Each path ends in "/".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/prelude.h"
#include "util/log_utils.h"

namespace ThirdParty::REVOviduruvo::Util {

class FrameworkNecessaryUtils {
 public:
  /// Puts `copy` under `parent`, unscaled, with the size and offsets of `model` or else none.
  static void AttachAndReset(SceneObject& copy, const Ref<SceneObject>& parent,
                             const Ref<SceneObject>& model = nullptr) {
    if (copy.parent() != parent) copy.SetParent(parent);
    copy.rect().SetLocalScale(Vec3(1));
    copy.rect().SetOffsets(model ? model->rect().offsetMin() : Vec2(0),
                           model ? model->rect().offsetMax() : Vec2(0));
  }

  /// The platform's folder name, on disk and on the content server.
  static std::string GetCurrentPlatform() { return "Android"; }
  static void Log(std::string_view message) { LogUtils::Log(message); }
};

class GlobalVariableUtils {
  using Path = std::filesystem::path;

 public:
  static constexpr const char* CommonResourcesFolderName = "CommonResources";
  static constexpr const char* AudioBtnClick = "BtnClick";

  /// Where updates put their bundles.
  static Path AssetBundleFolderPath() { return Data() / Bundles(); }
  /// The bundles that came with the app.
  static Path StreamingAssetBundleFolderPath() {
    return engine::Engine::Current().assetsFolder() / Bundles();
  }
  static Path SpriteFolderPath() { return Data() / "sprite/"; }
  static Path AudioFolderPath() { return Data() / "audio/"; }
  static Path ApkFolderPath() { return Data() / "apk/"; }
  static Path ConfigFolderPath() { return Data() / "config/"; }
  static Path ArchiveFolderPath() { return Data() / "archive/"; }

 private:
  static const Path& Data() { return engine::Engine::Current().dataFolder(); }
  static Path Bundles() { return "AssetBundle/" + FrameworkNecessaryUtils::GetCurrentPlatform() + "/"; }
};

}  // namespace ThirdParty::REVOviduruvo::Util

using ThirdParty::REVOviduruvo::Util::FrameworkNecessaryUtils,
    ThirdParty::REVOviduruvo::Util::GlobalVariableUtils;
