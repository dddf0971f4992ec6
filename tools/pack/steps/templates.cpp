// Expands each template with the theme, and builds it once with the game's own components to check it.

#include "engine/engine.h"
#include "engine/templates/template.h"
#include "pack/files.h"
#include "pack/steps.h"
#include "pack/strings.h"
#include "pack/theme.h"

namespace pack {
namespace {

using engine::Element;

/// Knows which assets will exist, and answers with stand-ins.
class PlannedAssets final : public engine::AssetLibrary {
 public:
  explicit PlannedAssets(const Bundles& bundles) : bundles_(bundles) {}

  engine::SpritePtr FindSprite(const std::string& name) override {
    const std::vector<std::string> path = Split(name, '/');
    const bool exists = path.size() == 2 && (bundles_.HasSprite(CommonSpriteBundle(path[0]), path[1]) ||
                                             bundles_.HasSprite(NodeSpriteBundle(path[0]), path[1]));
    return exists ? sprite_ : nullptr;
  }

  std::optional<engine::AudioClipPtr> FindClip(const std::string& name) override {
    const std::vector<std::string> path = Split(name, '/');
    if (path.size() != 2 || !bundles_.Has(ClipBundle(path[0], path[1]))) return std::nullopt;
    return nullptr;
  }

  engine::FontPtr FindFont(const std::string& name) override {
    return bundles_.Has(FontBundle(name)) ? font_ : nullptr;
  }

 private:
  const Bundles& bundles_;
  const engine::SpritePtr sprite_ = engine::Sprite::FromPicture({});
  const engine::FontPtr font_ = std::make_shared<engine::Font>("", nullptr);
};

std::vector<fs::path> XmlFilesBelow(const fs::path& folder) {
  std::vector<fs::path> files = FilesIn(folder, ".xml");
  for (const fs::path& inner : FoldersIn(folder))
    std::ranges::move(XmlFilesBelow(inner), std::back_inserter(files));
  return files;
}

/// A node with sprites of its own is a folder of bundles, not one bundle.
std::string NodeBundle(const Job& job, const std::string& name) {
  return "UIResources/Node/" + name + (job.bundles.Has(NodeSpriteBundle(name)) ? "/Prefab/" + name : "");
}

void CheckTranslatable(const Element& element) {
  const std::string* text = element.Find("text");
  if (element.tag == "Text" && text && text->starts_with("<L>"))
    element.Fail("a Text does not translate: use a Label");
  for (const Element& child : element.children) CheckTranslatable(child);
}

}  // namespace

void PackTemplates(Job& job) {
  const fs::path folder = job.options.content / "templates";
  const auto withFile = [&](const fs::path& file, const auto& use) {
    try {
      use(Element::Parse(ReadFile(file), file));
    } catch (const engine::TemplateError& error) {
      job.mistakes.Add({error.file, error.line}, "{}", error.reason);
    }
  };

  Theme theme(job.texts);
  for (const fs::path& shared : {folder, folder / "parts"}) {
    for (const fs::path& file : FilesIn(shared, ".xml"))
      withFile(file, [&](const Element& root) { theme.Add(root); });
  }

  const engine::Engine running({.headless = true});  // A component may ask for shared state as it is made.
  PlannedAssets assets(job.bundles);
  const auto pack = [&](const fs::path& file, const std::string& bundle) {
    withFile(file, [&](const Element& source) {
      const Element expanded = theme.Expand(source);
      CheckTranslatable(expanded);
      engine::BuildTemplate(expanded, assets);
      job.bundles.AddSingle(bundle, ".xml", Asset::FromBytes(expanded.ToXml()), {file});
    });
  };
  for (const fs::path& file : XmlFilesBelow(folder / "nodes")) pack(file, NodeBundle(job, file.stem()));
  for (const fs::path& file : XmlFilesBelow(folder / "pages")) pack(file, "UIResources/Page" / file.stem());
  for (const fs::path& file : XmlFilesBelow(folder / "prefabs")) {
    pack(file, "Prefab" / file.lexically_relative(folder / "prefabs").replace_extension());
  }
}

}  // namespace pack
