#include "app/eternal_game_object.h"

#include "engine/storage/settings_store.h"
#include "framework/bundle_manager.h"
#include "framework/common_bundles.h"
#include "framework/page_manager.h"
#include "framework/root_host.h"
#include "framework/tips.h"
#include "platform/desktop/desktop_host.h"
#include "util/app_hooks.h"
#include "util/app_settings.h"
#include "util/constant_utils.h"
#include "util/date_time.h"
#include "util/input_utils.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"

using engine::SettingsStore;

REGISTER_COMPONENT(EternalGameObject);

namespace {

/// From this shape on, a canvas of the reference width would be too low for the screens.
constexpr double kMatchHeightFrom = 0.625;

void FitCanvas() { Screen::SetMatchHeight(EternalGameObject::CanvasMatchMethod() == 1); }

void ConnectHooks() {
  AppHooks& hooks = AppHooks::Current();
  hooks.openSimpleTip = &tips::Notice;
  hooks.currentPageName = [] {
    const Ref<Page> page = PageManager::Instance()->CurrentPage();
    return page ? page->object().name() : "";
  };
}

}  // namespace

void EternalGameObject::Launch() {
  DesktopHost::Install();
  LogUtils::SetDebugLog(AppSettings::Current().isDebugLog);
  LogUtils::CaptureEngineLog();
  if (!BundleManager::Instance().GetGameObject("Root", "Scene"))
    throw std::runtime_error("the game's assets are missing");
}

Ref<EternalGameObject> EternalGameObject::Instance() { return Shared<Ref<EternalGameObject>>(); }

float EternalGameObject::CanvasMatchMethod() { return Screen::Aspect() >= kMatchHeightFrom ? 1 : 0; }

void EternalGameObject::OnCreate() {
  Constant::AppAlive() = true;
  if (!Instance()) {
    Shared<Ref<EternalGameObject>>() = this;
    SetRootHost(this);
  }
  ConnectHooks();
  CommonBundles::Current().LoadNecessaryBundle();
  RefreshFirstRun();
  RecordDownLoadKey();
  Screen::SetNeverSleep(AppSettings::Current().isNeverSleep);
}

void EternalGameObject::Start() {
  FitCanvas();
  Screen::resized() += &FitCanvas;
}

void EternalGameObject::Update() {
  WatchConnectivity();
  InputUtils::GetTouchEscape();
}

void EternalGameObject::OnDisable() { Constant::AppAlive() = false; }

void EternalGameObject::RefreshFirstRun() {
  FirstRun = !SettingsStore::HasKey(ConstantUtils::FirstRunKey);
  if (FirstRun) SettingsStore::SetInt(ConstantUtils::FirstRunKey, 0);
}

std::string EternalGameObject::RecordDownLoadKey() {
  if (!SettingsStore::HasKey(ConstantUtils::DownloadKey)) {
    SettingsStore::SetString(ConstantUtils::DownloadKey, FormatDateTime(LocalNow(), "%Y%m%I%M%S"));
  }
  return SettingsStore::GetString(ConstantUtils::DownloadKey);
}

void EternalGameObject::WatchConnectivity() {
  if (MiscUtils::IsNetworkConnecting() != IsInterNet) return;
  IsInterNet = !IsInterNet;
  IsInterNet ? tips::AlertOffline() : TipManager::Instance().CloseAllTip();
}
