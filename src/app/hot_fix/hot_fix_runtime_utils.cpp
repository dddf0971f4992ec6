#include "app/hot_fix/hot_fix_runtime_utils.h"

#include "app/hot_fix/native_operations.h"
#include "engine/engine.h"
#include "engine/signature.h"
#include "engine/storage/files.h"
#include "engine/storage/settings_store.h"
#include "framework/bundle_manager.h"
#include "framework/hot_fix_base.h"
#include "util/app_settings.h"
#include "util/misc_utils.h"
#include "util/runtime_tool.h"

namespace {

constexpr const char* kAssembly = "vurnhotfix";
constexpr const char* kSymbols = "vurnhotfixpdb";
constexpr const char* kDigestKey = "hotFixDigest";
constexpr const char* kVersionKey = "hotFixVersion";

bool IsDownloaded(const engine::Bundle& bundle) {
  return engine::IsInsideFolder(bundle.file(), GlobalVariableUtils::AssetBundleFolderPath());
}

/// One wrong byte in an assembly can end the process, and would do so again at every start.
bool IsListed(const engine::Bundle& bundle) {
  if (MiscUtils::GetMD5HashFromFile(bundle.file()) == engine::SettingsStore::GetString(kDigestKey))
    return true;
  engine::LogWarning(bundle.file().string() +
                     " is not the hot fix that the manifest lists, and is not loaded");
  return false;
}

/// Whoever serves the content, or stands between, must not run code here: a downloaded hot fix runs only
/// with the signature of the key that the settings trust, made for the version of the manifest that lists
/// it. One signed for another version could otherwise be served again at any time.
bool IsSigned(const engine::Bundle& bundle, const std::string& asset, const std::string& bytes) {
  const std::string& key = AppSettings::Current().hotFixPublicKey;
  const std::string version = engine::SettingsStore::GetString(kVersionKey);
  const std::optional<std::string> signature = bundle.LoadBytes(asset + HotFixRuntimeUtils::kSignatureSuffix);
  std::string fault;
  if (key.empty()) {
    fault = "no key to check it with is set";
  } else if (!signature) {
    fault = "it is not signed";
  } else if (!engine::Verify(key, engine::ForVersion(version, bytes), *signature)) {
    fault = "its signature is not that of the trusted key, for version " + version;
  }
  if (!fault.empty()) engine::LogError(fmt::format("{} is not loaded: {}", bundle.file().string(), fault));
  return fault.empty();
}

std::shared_ptr<engine::ScriptDomain> Load() {
  const BundlePtr bundle = BundleManager::Instance().GetBundle(HotFixRuntimeUtils::kBundlePath);
  if (!bundle) return nullptr;
  const bool isDownloaded = IsDownloaded(*bundle);
  if (isDownloaded && !IsListed(*bundle)) return nullptr;
  const std::optional<std::string> assembly = bundle->LoadBytes(kAssembly);
  const std::optional<std::string> symbols = RuntimeTool::IsTestChannel() ? bundle->LoadBytes(kSymbols) : "";
  if (!assembly || !symbols) return nullptr;
  if (isDownloaded && (!IsSigned(*bundle, kAssembly, *assembly) ||
                       (!symbols->empty() && !IsSigned(*bundle, kSymbols, *symbols)))) {
    return nullptr;
  }

  const auto proxy = engine::Engine::Current().assetsFolder() / "Pelmora.Proxy.dll";
  const auto domain = std::make_shared<engine::ScriptDomain>(proxy, &ServeHotFix);
  domain->Call("Load", {engine::ScriptBytes{*assembly}, engine::ScriptBytes{*symbols}});
  return domain;
}

}  // namespace

void HotFixRuntimeUtils::LoadHotFixWithInit() {
  HotFixDomain() = nullptr;
  engine::Guarded("loading the hot fix", [] { HotFixDomain() = Load(); });
}

void HotFixRuntimeUtils::ExpectDigest(const std::string& md5, const std::string& version) {
  engine::SettingsStore::SetString(kDigestKey, md5);
  engine::SettingsStore::SetString(kVersionKey, version);
}
