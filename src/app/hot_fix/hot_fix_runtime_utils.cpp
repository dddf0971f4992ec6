#include "app/hot_fix/hot_fix_runtime_utils.h"

#include "app/hot_fix/native_operations.h"
#include "engine/engine.h"
#include "engine/storage/files.h"
#include "engine/storage/settings_store.h"
#include "framework/bundle_manager.h"
#include "framework/hot_fix_base.h"
#include "util/misc_utils.h"
#include "util/runtime_tool.h"

namespace {

constexpr const char* kAssembly = "vurnhotfix";
constexpr const char* kSymbols = "vurnhotfixpdb";
constexpr const char* kDigestKey = "hotFixDigest";

/// One wrong byte in an assembly can end the process, and would do so again at every start.
bool IsTrusted(const std::filesystem::path& bundle) {
  if (!engine::IsInsideFolder(bundle, GlobalVariableUtils::AssetBundleFolderPath())) return true;
  if (MiscUtils::GetMD5HashFromFile(bundle) == engine::SettingsStore::GetString(kDigestKey)) return true;
  engine::LogWarning(bundle.string() + " is not the hot fix that the manifest lists, and is not loaded");
  return false;
}

std::shared_ptr<engine::ScriptDomain> Load() {
  const BundlePtr bundle = BundleManager::Instance().GetBundle(HotFixRuntimeUtils::kBundlePath);
  if (!bundle || !IsTrusted(bundle->file())) return nullptr;
  const std::optional<std::string> assembly = bundle->LoadBytes(kAssembly);
  const std::optional<std::string> symbols = RuntimeTool::IsTestChannel() ? bundle->LoadBytes(kSymbols) : "";
  if (!assembly || !symbols) return nullptr;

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

void HotFixRuntimeUtils::ExpectDigest(const std::string& md5) {
  engine::SettingsStore::SetString(kDigestKey, md5);
}
