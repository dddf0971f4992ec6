/*
 * Gives pages their life cycle and their access to resources. `InitData` has to come first, since
 * the loading helpers read the bundle and directory it stores; `Init` then leaves the page hidden
 * until `Open` shows it.
 */
#include "framework/page.h"

#include <nlohmann/json.hpp>

#include "framework/audio_manager.h"
#include "framework/bundle_manager.h"
#include "framework/tip_manager.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"

REGISTER_COMPONENT(Page);

void Page::InitData(BundlePtr sprites, std::string resourceDirectory) {
  SpriteAb = std::move(sprites);
  ResourceDirectory = std::move(resourceDirectory);
}

void Page::Init() {
  RefreshAdaptUI();
  // Comes after the layout hook, which thus runs before the page is hidden.
  object().SetActive(false);
  LogUtils::Log(object().name() + "：Init");
}

void Page::Open() {
  RuntimeTool::RecordTrack(object().name());
  TipManager::Instance().CloseAllTip();
  object().SetActive(true);
  LogUtils::Log(object().name() + "：Open");
}

void Page::Close() {
  // Only hides the page; destroying it is left to the `PageHost`.
  object().SetActive(false);
  AudioManager::Instance().StopMusic();
  LogUtils::Log(object().name() + "：Close");
}

SpritePtr Page::GetSpriteByDefaultAB(const std::string& spriteName) const {
  return BundleManager::Instance().GetSprite(spriteName, SpriteAb);
}

Json Page::GetJsonData(const std::string& jsonName) const {
  return BundleManager::Instance().GetCommonJsonData(jsonName, ResourceDirectory);
}

Ref<SceneObject> Page::OpenPrefab(const std::string& name) const {
  return BundleManager::Instance().GetGameObjectByUI(ResourceDirectory + "/Prefab/" + name);
}
