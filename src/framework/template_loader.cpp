#include "framework/template_loader.h"

#include "framework/bundle_manager.h"
#include "framework/common_bundles.h"
#include "util/log_utils.h"

namespace {

constexpr const char* kOwnSprites = "DefaultLoad";

/// "Icon/back" is a sprite of a common bundle, "SignNode/gift" one of a node's own, "Music/bgm3" a clip.
class GameAssets final : public engine::AssetLibrary {
 public:
  SpritePtr FindSprite(const std::string& name) override {
    const auto [folder, sprite] = SplitName(name);
    BundlePtr& bundle = bundles_[folder];
    if (!bundle) bundle = CommonBundles::Current().Named(folder, CommonBundles::Kind::Sprite);
    if (!bundle)
      bundle = BundleManager::Instance().GetSpriteBundle(kOwnSprites, "UIResources/Node/" + folder);
    return BundleManager::Instance().GetSprite(sprite, bundle);
  }

  std::optional<AudioClipPtr> FindClip(const std::string& name) override {
    const auto [kind, clipName] = SplitName(name);
    const AudioClipPtr clip = BundleManager::Instance().GetAudioClip(clipName, kind);
    return clip ? std::optional(clip) : std::nullopt;
  }

  engine::FontPtr FindFont(const std::string& name) override {
    return CommonBundles::Current().FontNamed(name);
  }

 private:
  static std::pair<std::string, std::string> SplitName(const std::string& name) {
    const size_t slash = name.find('/');
    return {name.substr(0, slash), name.substr(slash + 1)};
  }

  std::map<std::string, BundlePtr> bundles_;
};

}  // namespace

std::string NameInPath(const std::string& path) { return std::filesystem::path(path).stem(); }

std::unique_ptr<SceneObject> LoadTemplate(const std::string& path) {
  const auto xml = BundleManager::Instance().GetBundleFile<TextAsset>(path);
  if (!xml) return nullptr;
  try {
    GameAssets assets;
    std::unique_ptr<SceneObject> tree = engine::BuildTemplate(engine::Element::Parse(*xml, path), assets);
    tree->SetName(NameInPath(path));
    return tree;
  } catch (const engine::TemplateError& error) {
    engine::LogError(error.what());
    BundleManager::ReportDamage(path);
    return nullptr;
  }
}

ScreenTemplate ScreenTemplate::Load(const std::string& basePath) {
  if (auto tree = LoadTemplate(basePath)) return {std::move(tree)};
  const std::string path = basePath + "/Prefab/" + NameInPath(basePath);
  ScreenTemplate loaded{LoadTemplate(path), BundleManager::Instance().GetSpriteBundle(kOwnSprites, basePath)};
  if (!loaded.tree) LogUtils::LogError("找不到路径: " + path);
  return loaded;
}
