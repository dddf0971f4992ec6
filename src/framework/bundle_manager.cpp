/*
 * Turns relative resource paths into loaded assets and keeps a record of the bundle files that
 * turn out to be damaged. A request passes through FindBundle, which picks the downloaded or the
 * packaged file, and then through UnlessDamaged, which turns a failed load into an empty result
 * and a call to RecordDamage. That record has two parts: a list in the settings that outlasts the
 * run, and a set for this run that decides whether the damaged event is raised. JSON tables are
 * parsed after loading, so a bad one is reported separately and throws.
 */
#include "framework/bundle_manager.h"

#include <nlohmann/json.hpp>

#include "engine/storage/settings_store.h"
#include "framework/template_loader.h"
#include "util/app_settings.h"
#include "util/packaged_files.h"
#include "util/parse.h"
#include "util/persistent_component.h"

namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
  // The overload with an error code gives false where the path can't be examined, instead of
  // throwing.
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

/// Names come from tables and replies too, and must not lead out of the bundle folders.
bool StaysInside(const std::string& relativePath) {
  // The added slashes let one search catch ".." at either end as well: "../x" becomes "/../x/" and
  // is refused, while "a..b" passes.
  return ("/" + relativePath + "/").find("/../") == std::string::npos;
}

// FindBundle looks lower-cased paths up in here, so a name matches only if it is in lower case.
struct ExpectedFiles {
  std::set<std::string> names;
};

void RecordDamage(const fs::path& file);

std::optional<fs::path> FindBundle(const std::string& relativePath) {
  if (!StaysInside(relativePath)) return std::nullopt;
  const std::string lower = utf8::ToLower(relativePath);
  // concat adds no separator, so the folder path has to bring its own or the relative path has to
  // start with one.
  fs::path downloaded = GlobalVariableUtils::AssetBundleFolderPath().concat(lower);
  if (!AppSettings::Current().isLocalVersion && IsFile(downloaded)) return downloaded;
  fs::path packaged = GlobalVariableUtils::StreamingAssetBundleFolderPath().concat(lower);
  if (PackagedFiles::FileExistByStreaming(packaged)) return packaged;
  // A file that is found nowhere counts as damaged only if it is expected. Other misses are
  // ordinary, as when GetAudioClip tries a page's own folder before the common one.
  if (Shared<ExpectedFiles>().names.contains(lower)) {
    engine::LogError(fmt::format("{} is missing", packaged.string()));
    RecordDamage(packaged);
  }
  return std::nullopt;
}

/// Built-in resources are bundles that no manifest lists.
std::optional<fs::path> FindBuiltIn(const std::string& relativePath) {
  const fs::path file = engine::Engine::Current().assetsFolder() / ("Resources/" + relativePath);
  return StaysInside(relativePath) && IsFile(file) ? std::optional(file) : std::nullopt;
}

constexpr const char* kDamagedKey = "damagedBundles";

// Kept apart from the stored list so that a file already listed by an earlier run still raises the
// event once in this one.
struct FoundThisRun {
  std::set<std::string> names;
};

// Cuts the bundle folder off the path to get the name to record. With the folder "/data/ab", the
// file "/data/ab/common/config/x" is recorded as "common/config/x". A file below neither folder,
// such as a built-in resource, is not recorded.
void RecordDamage(const fs::path& file) {
  for (const fs::path& folder : {GlobalVariableUtils::AssetBundleFolderPath(),
                                 GlobalVariableUtils::StreamingAssetBundleFolderPath()}) {
    std::string base = folder.lexically_normal().string();
    // The closing slash keeps a sibling such as "/data/ab2/x" from matching "/data/ab", and keeps
    // the name free of a leading slash.
    if (!base.ends_with('/')) base += '/';
    const std::string path = file.lexically_normal().string();
    if (!path.starts_with(base)) continue;
    const std::string name = path.substr(base.size());
    std::set<std::string> damaged = BundleManager::DamagedBundles();
    if (damaged.insert(name).second)
      engine::SettingsStore::SetString(kDamagedKey, fmt::format("{}", fmt::join(damaged, "\n")));
    if (Shared<FoundThisRun>().names.insert(name).second) BundleManager::Instance().damaged(name);
    return;
  }
}

// Runs a load for the given file. Only AssetError is handled here, and it gives an empty value of
// the load's own type. Other exceptions pass through to the caller.
template <class Load>
auto UnlessDamaged(const fs::path& file, Load load) -> decltype(load()) {
  try {
    return load();
  } catch (const engine::AssetError& error) {
    engine::LogError(error.what());
    RecordDamage(file);
    return {};
  }
}

/// The table at this resource path, which must be JSON.
Json ParseTable(std::string_view text, const std::string& relativePath) {
  Json table = JsonExtension::Parse(text);
  if (table.is_null()) {
    BundleManager::ReportDamage(relativePath);
    // This is thrown outside UnlessDamaged, so it reaches whoever asked for the table.
    throw engine::AssetError(fmt::format("{}: it is not JSON", relativePath));
  }
  return table;
}

}  // namespace

BundleManager& BundleManager::Instance() { return PersistentComponent<BundleManager>("BundleManager"); }

template <class T>
T BundleManager::GetBundleFile(const std::string& relativePath) const {
  std::optional<fs::path> file = FindBundle(relativePath);
  // Tried only after both bundle folders. The path keeps its case here, while FindBundle lowers
  // it.
  if (!file) file = FindBuiltIn(relativePath);
  if (!file) return {};
  return UnlessDamaged(*file, [&]() -> T {
    const BundlePtr bundle = engine::Bundle::Load(*file);
    // The asset is asked for by the file name without its last extension, in lower case when
    // FindBundle found the file.
    const std::string name = file->stem();
    // The branches are resolved at compile time, since each loader returns a different type and
    // only the one for T may be compiled.
    if constexpr (std::is_same_v<T, SpritePtr>) {
      return bundle->LoadSprite(name);
    } else if constexpr (std::is_same_v<T, AudioClipPtr>) {
      return bundle->LoadClip(name);
    } else if constexpr (std::is_same_v<T, FileAsset>) {
      return bundle->OpenChecked(name);
    } else {
      return bundle->LoadBytes(name);
    }
  });
}

// The template's body is visible in this file alone, so every type that other files ask for needs
// a line here. A new type usually needs a branch above too.
template TextAsset BundleManager::GetBundleFile(const std::string&) const;
template FileAsset BundleManager::GetBundleFile(const std::string&) const;
template SpritePtr BundleManager::GetBundleFile(const std::string&) const;
template AudioClipPtr BundleManager::GetBundleFile(const std::string&) const;

BundlePtr BundleManager::GetBundle(const std::string& bundlePath) const {
  // Unlike GetBundleFile, this doesn't fall back on the built-in resources.
  const std::optional<fs::path> file = FindBundle(bundlePath);
  return file ? UnlessDamaged(*file, [&] { return engine::Bundle::Load(*file); }) : nullptr;
}

BundlePtr BundleManager::GetSpriteBundle(const std::string& filePath,
                                         const std::string& directoryPath) const {
  return GetBundle(directoryPath + "/Sprite/" + filePath);
}

SpritePtr BundleManager::GetSprite(const std::string& spriteName, const BundlePtr& spriteBundle) const {
  // The bundle is already open, so a sprite that can't be read is charged to the bundle's file.
  return spriteBundle
             ? UnlessDamaged(spriteBundle->file(), [&] { return spriteBundle->LoadSprite(spriteName); })
             : nullptr;
}

std::vector<SpritePtr> BundleManager::GetSprites(const BundlePtr& spriteBundle) const {
  if (!spriteBundle) return {};
  return UnlessDamaged(spriteBundle->file(), [&] { return spriteBundle->LoadAllSprites(); });
}

std::vector<SpritePtr> BundleManager::GetAnimationSprites(
    const std::string& key, const std::vector<SpritePtr>& allAnimationSprites) const {
  const std::string lower = utf8::ToLower(key);
  std::vector<SpritePtr> frames;
  std::ranges::copy_if(allAnimationSprites, std::back_inserter(frames), [&](const SpritePtr& sprite) {
    // For the key "Run" this takes "run" and "run_2" but not "run_fast_1", whose part before the
    // last underscore is "run_fast". Only the key is lowered, so the sprites' names must already
    // be in lower case.
    return sprite->name() == lower || sprite->name().substr(0, sprite->name().rfind('_')) == lower;
  });
  // A frame without a number comes first.
  std::ranges::sort(frames, {}, [](const SpritePtr& sprite) {
    // Compared as numbers, "run_2" comes before "run_10"; as text it would come after.
    return ParseNumber<int>(Split(sprite->name(), '_').back());
  });
  return frames;
}

AudioClipPtr BundleManager::GetAudioClip(const std::string& soundName, const std::string& soundType,
                                         const std::string& directoryPath) const {
  const std::string below = "/Audio/" + soundType + "/" + soundName;
  const auto own = GetBundleFile<AudioClipPtr>(directoryPath + below);
  // The second search is skipped when the first one already covered the common folder.
  return own || directoryPath == kCommon ? own : GetBundleFile<AudioClipPtr>(kCommon + below);
}

Ref<SceneObject> BundleManager::GetGameObjectByUI(const std::string& path,
                                                  const Ref<SceneObject>& parent) const {
  std::unique_ptr<SceneObject> tree = LoadTemplate(path);
  return tree ? engine::AddToScene(std::move(tree), parent) : nullptr;
}

Ref<SceneObject> BundleManager::GetGameObject(const std::string& name, const std::string& directoryPath,
                                              const Ref<SceneObject>& parent) const {
  return GetGameObjectByUI("Prefab/" + directoryPath + "/" + name, parent);
}

TextAsset BundleManager::GetCommonJson(const std::string& jsonName, const std::string& directoryPath) const {
  return GetBundleFile<TextAsset>(directoryPath + "/Config/" + jsonName);
}

TextAsset BundleManager::GetCommonChildJson(const std::string& jsonName, const std::string& childUrl,
                                            const std::string& directoryPath) const {
  return GetCommonJson(childUrl + "/" + jsonName, directoryPath);
}

std::set<std::string> BundleManager::DamagedBundles() {
  std::set<std::string> damaged;
  for (std::string& name : Split(engine::SettingsStore::GetString(kDamagedKey), '\n')) {
    // Drops the empty pieces that splitting can yield, so that no nameless file is listed.
    if (!name.empty()) damaged.insert(std::move(name));
  }
  return damaged;
}

void BundleManager::ReportDamage(const std::string& relativePath) {
  // The path is resolved again as for a load, so the damage is charged to the copy that a load
  // would pick.
  if (const std::optional<fs::path> file = FindBundle(relativePath)) RecordDamage(*file);
}

const std::set<std::string>& BundleManager::DamagedThisRun() { return Shared<FoundThisRun>().names; }

void BundleManager::ExpectFiles(std::set<std::string> files) {
  // Replaces the earlier set and doesn't add to it.
  Shared<ExpectedFiles>().names = std::move(files);
}

void BundleManager::ForgetDamage(const std::string& file) {
  std::set<std::string> damaged = DamagedBundles();
  // Nothing is written if the file wasn't listed. The set for this run is left as it is, so the
  // event isn't raised for the file a second time.
  if (!damaged.erase(file)) return;
  engine::SettingsStore::SetString(kDamagedKey, fmt::format("{}", fmt::join(damaged, "\n")));
}

Json BundleManager::GetCommonJsonData(const std::string& jsonName, const std::string& directoryPath) const {
  const TextAsset text = GetCommonJson(jsonName, directoryPath);
  if (!text || text->empty()) return nullptr;
  return ParseTable(*text, directoryPath + "/Config/" + jsonName);
}

std::pair<Json, FileAsset> BundleManager::GetCommonJsonFile(const std::string& jsonName,
                                                            const std::string& directoryPath) const {
  const std::string path = directoryPath + "/Config/" + jsonName;
  FileAsset file = GetBundleFile<FileAsset>(path);
  if (!file || file->size() == 0) return {};
  const std::span<const std::byte> bytes = file->bytes();
  // Parses straight from the file's bytes without copying them. The file is handed back with the
  // table because views into those bytes are valid only while it lives.
  Json table = ParseTable({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, path);
  return {std::move(table), std::move(file)};
}
