// Lets a test or a benchmark of the engine build a template from text, with the packed fonts and sprites.
#pragma once

#include <map>

#include "engine/engine.h"
#include "engine/prelude.h"

class PackedAssets final : public engine::AssetLibrary {
 public:
  Ref<SceneObject> Build(std::string_view xml) {
    return engine::AddToScene(engine::BuildTemplate(engine::Element::Parse(xml, "test.xml"), *this));
  }

  /// "sliced" is a white square with borders; there is no other.
  SpritePtr FindSprite(const std::string& name) override { return name == "sliced" ? sliced_ : nullptr; }
  std::optional<AudioClipPtr> FindClip(const std::string&) override { return std::nullopt; }

  engine::FontPtr FindFont(const std::string& name) override {
    const auto file =
        engine::Engine::Current().assetsFolder() / "AssetBundle/Android/font" / utf8::ToLower(name);
    const auto open = [=] { return engine::Bundle::Load(file)->OpenBytes(name); };
    return fonts_.try_emplace(name, std::make_shared<engine::Font>(name, open)).first->second;
  }

 private:
  const SpritePtr sliced_ = std::make_shared<engine::Sprite>(
      "sliced", engine::PixelSize(32), engine::Insets{8, 8, 8, 8},
      [] { return engine::Picture(engine::PixelSize(32), {255, 255, 255, 255}); });
  std::map<std::string, engine::FontPtr> fonts_;
};
