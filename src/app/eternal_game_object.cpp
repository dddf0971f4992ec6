/*
 * Brings the game up and keeps watch over it until it ends. Launch sets the hooks through which
 * lower folders reach the account, level and page code, and then asks for the root scene. OnCreate
 * prepares folders, hot fix and common bundles, and Start opens the start page or, failing that,
 * runs RepairDamaged. From then on Update follows the connection, and reports of damaged files or
 * failed saves reach the player as tips. TellOfDamage is where both damage paths end, and
 * toldOfDamage_ lets it speak once.
 */
#include "app/eternal_game_object.h"

#include "account/account_news.h"
#include "account/device_report.h"
#include "account/global_data.h"
#include "account/login_manager.h"
#include "account/transaction.h"
#include "account/user_info_model.h"
#include "app/download_manager.h"
#include "app/hot_fix/hot_fix_runtime_utils.h"
#include "app/manifest.h"
#include "app/start_page.h"
#include "engine/device/device.h"
#include "engine/storage/files.h"
#include "engine/storage/settings_store.h"
#include "features/vip/vip_buy_guide_tip_node.h"
#include "framework/audio_manager.h"
#include "framework/back_key.h"
#include "framework/bundle_manager.h"
#include "framework/common_bundles.h"
#include "framework/multilingual_manager.h"
#include "framework/page_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "net/message_processor.h"
#include "net/net_work_config_utils.h"
#include "net/request.h"
#include "platform/ads/advertisement_callback.h"
#include "platform/desktop/desktop_host.h"
#include "platform/third_party_sdk_manager.h"
#include "protocol/envelope.pb.h"
#include "protocol/protobuf_serilizer.h"
#include "puzzle/play/play_hooks.h"
#include "puzzle/play/settlement.h"
#include "text/start.h"
#include "util/app_hooks.h"
#include "util/app_settings.h"
#include "util/constant_utils.h"
#include "util/global_variable_utils.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"
#include "util/root_host.h"
#include "util/runtime_tool.h"
#include "world/level_manager.h"

using engine::SettingsStore;

REGISTER_COMPONENT(EternalGameObject);

namespace {

/// From this shape on, a canvas of the reference width would be too low for the screens.
constexpr double kMatchHeightFrom = 0.625;
constexpr float kLocationMetres = 10;
// For each address that RepairDamaged tries, so two silent servers can hold it for up to 60
// seconds before the player hears anything.
constexpr double kManifestTimeoutSeconds = 30;

// An exact comparison of floats holds here, because CanvasMatchMethod returns nothing but the
// literals 0 and 1.
void FitCanvas() { Screen::SetMatchHeight(EternalGameObject::CanvasMatchMethod() == 1); }

void ConnectRequestHooks() {
  RequestHooks& hooks = Request::hooks();
  hooks.token = [] {
    // The live token goes first. Until the user model has one, the token of the saved login stands
    // in, and with neither the hook returns an empty string.
    if (std::string current = UserInfoModel::Instance().CurrentToken(); !current.empty()) return current;
    const std::optional<LoginData> saved = GlobalData::Instance().GetLoginData();
    return saved ? saved->token : "";
  };
  hooks.holdingsChanges = [] { return UserInfoModel::Instance().holdingsChanges(); };
  hooks.hearing = [](std::optional<int> changes) { UserInfoModel::Instance().SetChangesWhenAsked(changes); };
}

void ConnectAppHooks() {
  AppHooks& hooks = AppHooks::Current();
  hooks.openSimpleTip = &tips::Notice;
  hooks.userId = [] { return UserInfoModel::Instance().UserId(); };
  hooks.currentToken = [] { return UserInfoModel::Instance().CurrentToken(); };
  hooks.isAudioOn = [] { return GlobalData::Instance().IsAudio(); };
  hooks.playClickSound = [](const std::string& name) {
    AudioManager& audio = AudioManager::Instance();
    // A click is dropped while another sound plays, so quick taps do not pile up.
    if (!audio.IsPlayingSound()) audio.PlaySound(name, GlobalVariableUtils::CommonResourcesFolderName);
  };
  hooks.sendTrackReport = [](const protocol::Msg_C2S& report) { MessageProcessor::SendHttpMessage(report); };
  hooks.currentPageName = [] {
    // There may be no current page, and the name is then empty.
    const Ref<Page> page = PageManager::Instance()->CurrentPage();
    return page ? page->object().name() : "";
  };
}

void ConnectServerNews() {
  ServerNews& news = MessageProcessor::news();
  news.vipOnly = [] { VipBuyGuideTipNode::OpenNode(VipGuideType::LevelVipGuide); };
  news.tokenExpired = [] { LoginManager::Instance().OnTokenExpired(); };
  news.phoneCodeSent = [](bool sent) { LoginManager::Instance().isSendCodeSuccess = sent; };
  news.profileHeard = &account_news::HearProfile;
  news.bindingHeard = &account_news::HearBinding;
  news.bindingConfirmed = &account_news::HearBindingConfirmed;
}

void ConnectPlatformHooks() {
  AdvertisementCallback::isMember() = [] { return UserInfoModel::Instance().IsVip(); };
  ThirdPartySdkManager::Grants& grants = ThirdPartySdkManager::grants();
  grants.gold = [](int64_t gold) { UserInfoModel::Instance().AddGoldNum(gold, true); };
  grants.membership = [] { UserInfoModel::Instance().RefreshVIP(true); };
}

/// What each folder needs of those below it in the layout, but may not name.
void ConnectHooks() {
  ConnectAppHooks();
  ConnectServerNews();
  ConnectRequestHooks();
  ConnectPlatformHooks();
  EternalGameObject::ConnectPlayHooks();
}

/// The "Test" channel may choose among several; every other uses the production gate.
const std::string& ChosenGate() {
  // Counting starts at 1, so a setting of 0 matches no case. On the test channel 4 gives
  // secondLocalTestGate, while 2, 0 or 9 reach the default and give the production gate. On other
  // channels the setting is not read.
  enum ServerEnum { kOnlineTest = 1, kProduction, kLocalTest, kSecondLocalTest, kSecondOnlineTest };
  const AppSettings::Servers& servers = AppSettings::Current().servers;
  switch (RuntimeTool::IsTestChannel() ? AppSettings::Current().serverUrl : kProduction) {
    case kOnlineTest:
      return servers.onlineTestGate;
    case kLocalTest:
      return servers.localTestGate;
    case kSecondLocalTest:
      return servers.secondLocalTestGate;
    case kSecondOnlineTest:
      return servers.secondOnlineTestGate;
    default:
      return servers.gate;
  }
}

/// A file where a folder of the game's belongs would fail every download into it, or every error's line in
/// the file that a player may send, at every start.
void SetAsideFilesInPlaceOfFolders() {
  namespace fs = std::filesystem;
  const fs::path data = engine::Engine::Current().dataFolder();
  for (const fs::path& folder :
       {GlobalVariableUtils::AssetBundleFolderPath(), GlobalVariableUtils::ApkFolderPath(),
        GlobalVariableUtils::SpriteFolderPath(), GlobalVariableUtils::AudioFolderPath(),
        ConstantUtils::LogErrorPath()}) {
    // The walk goes down from the data folder, because a parent may be the file in the way. For a
    // folder a/b where a is a file, a itself is set aside, and the walk stops there, since nothing
    // can lie below a file.
    fs::path path = data;
    for (const fs::path& part : folder.lexically_relative(data)) {
      path /= part;
      std::error_code failed;
      // The forms with an error code do not throw: a path that cannot be examined counts as absent
      // and is passed over. A part is empty when the folder's path ends in a separator.
      if (part.empty() || !fs::exists(path, failed) || fs::is_directory(path, failed)) continue;
      engine::Guarded("setting a file aside", [&] {
        const fs::path aside = engine::SetAside(path);
        engine::LogWarning(fmt::format("{} is a file where a folder belongs; it is kept as {}", path.string(),
                                       aside.string()));
      });
      break;
    }
  }
}

// For when the language table is what is damaged.
std::string DamageInBothLanguages() {
  // A local version downloads nothing, as in RepairDamaged, so only a new installation can help
  // its player.
  return AppSettings::Current().isLocalVersion
             ? "部分游戏文件已损坏，请重新安装游戏。\n"
               "Some of the game's files are damaged. Please install the game again."
             : "部分游戏文件已损坏，将在下次启动时重新下载。\n"
               "Some of the game's files are damaged. They are fetched again at the next start.";
}

}  // namespace

void EternalGameObject::ConnectPlayHooks() {
  // Each hook looks the level manager up when it is called, so setting the hooks neither needs a
  // current level nor keeps an old one.
  PlayHooks& hooks = PlayHooks::Current();
  hooks.level = [] { return LevelManager::Instance().curlevelData; };
  hooks.country = [] { return LevelManager::Instance().curCountry; };
  hooks.recordId = [] { return LevelManager::Instance().recordId; };
  hooks.isFinalLevel = [](const LevelDataPtr& level) {
    return LevelManager::Instance().CheckFinalLevel(level);
  };
  hooks.isReviewingLesson = [] { return LevelManager::Instance().IsReviewingTeach(); };
  hooks.videoRecorded = [](const LevelData& level) { LevelManager::Instance().NoteVideoRecord(level); };
  hooks.enterNextLevel = [] { LevelManager::Instance().EneterNextLevel(); };
  hooks.reviewLesson = [] { LevelManager::Instance().EnterTeach(); };
  hooks.leaveLesson = [] { LevelManager::Instance().LeaveTeach(); };
  hooks.refreshLevels = [] { LevelManager::Instance().RequestGameLevelStatus(); };
}

void EternalGameObject::Launch() {
  DesktopHost::Install();
  LogUtils::SetDebugLog(AppSettings::Current().isDebugLog);
  // The hooks are set before the scene is asked for below, so that its components find them in
  // place.
  ConnectHooks();
  LogUtils::CaptureEngineLog();
  protocol::ProtobufSerilizer::SetFailureLog(&LogUtils::Log);
  if (!BundleManager::Instance().GetGameObject("Root", "Scene"))
    throw std::runtime_error("the game's assets are missing");
}

Ref<EternalGameObject> EternalGameObject::Instance() { return Shared<Ref<EternalGameObject>>(); }

float EternalGameObject::CanvasMatchMethod() { return Screen::Aspect() >= kMatchHeightFrom ? 1 : 0; }

void EternalGameObject::OnCreate() {
  Constant::AppAlive() = true;
  // The first object created becomes the shared instance and root host, and a later one does not
  // replace it. Until then Instance is null.
  if (!Instance()) {
    Shared<Ref<EternalGameObject>>() = this;
    SetRootHost(this);
  }
  SetAsideFilesInPlaceOfFolders();
  // Both handlers are bound before the loading below, so that trouble met there is heard. OnDamage
  // still keeps quiet until the start page has checked the resources.
  SettingsStore::unsaved() += Bind(this, &EternalGameObject::TellCannotSave);
  BundleManager::Instance().damaged += Bind(this, &EternalGameObject::OnDamage);
  BundleManager::ExpectFiles(Manifest::Packaged().Files());
  // This must precede any object with a script adaptor: ScriptBinding makes no managed instance
  // while there is no hot fix domain.
  HotFixRuntimeUtils::LoadHotFixWithInit();
  CommonBundles::Current().LoadNecessaryBundle();
  MessageProcessor::CommonMessageEventBind();
  RefreshFirstRun();
  device_report::RecordDownLoadKey();
  Screen::SetNeverSleep(AppSettings::Current().isNeverSleep);
}

void EternalGameObject::OnEnable() { NetWorkConfigUtils::TestUrl() = ChosenGate(); }

void EternalGameObject::Start() {
  // Called once by hand, because the event on the next line tells only of later changes.
  FitCanvas();
  Screen::resized() += &FitCanvas;
  // A page that does not open comes back null, and the repair then fetches what it may lack.
  if (!PageManager::Instance()->OpenPage<StartPage>()) StartRoutine(RepairDamaged());
  // Results kept back are sent when the hub opens, and again when a lost connection returns.
  LoginManager::Instance().hubOpened += Bind(this, [] { Settlement::SendKept(); });
  MiscUtils::StartGPS(kLocationMetres, kLocationMetres);
  GetLocation();
}

void EternalGameObject::GetLocation() { device_report::FindLocation(&ReportPhoneInfo); }

void EternalGameObject::ReportPhoneInfo(const std::optional<Location>& location) {
  device_report::SendPhoneInfo(location);
}

void EternalGameObject::Update() {
  WatchConnectivity();
  BackKey::GetTouchEscape();
}

// The connection is the part of Update that depends on the clock, so the next check of it sets the
// time.
double EternalGameObject::NextWork() const { return engine::Device::NextReachabilityCheck(); }

void EternalGameObject::OnDisable() { Constant::AppAlive() = false; }

void EternalGameObject::OnFocus(bool hasFocus) {
  // Without a token nobody is logged in, and there are no holdings to ask for.
  if (hasFocus && !UserInfoModel::Instance().CurrentToken().empty()) transaction::ReadHoldingsBack();
}

// Until the player has agreed, every start is a first run, however the one before ended.
void EternalGameObject::RefreshFirstRun() { FirstRun = !SettingsStore::HasKey(ConstantUtils::FirstRunKey); }

void EternalGameObject::WatchConnectivity() {
  // IsInterNet means lost, so the two values differ while nothing has changed. Connected (true)
  // and not lost (false) returns here; once the connection drops, both are false, and the flag
  // flips. Each change is thus handled once, not at every update.
  if (MiscUtils::IsNetworkConnecting() != IsInterNet) return;
  IsInterNet = !IsInterNet;
  if (IsInterNet) return tips::AlertOffline();
  // Tips are closed before the results are sent, so that a tip raised by the sending is not closed
  // with them.
  TipManager::Instance().CloseAllTip();
  Settlement::SendKept();
}

void EternalGameObject::OnDamage(const std::string& file) {
  // Before the resource check, that check fetches it again; after it, the next start's does.
  const Ref<StartPage> page = StartPage::Instance();
  // With no start page nothing is said here either; when the page cannot open, RepairDamaged does
  // the telling.
  if (page && page->HasCheckedResources()) TellOfDamage();
}

void EternalGameObject::TellCannotSave(const std::filesystem::path& store) {
  tips::Alert({Translate(text::kCannotSave, store.parent_path().string()), text::kCannotSaveTitle});
}

Routine EternalGameObject::RepairDamaged() {
  const std::string addresses[] = {NetWorkConfigUtils::BundleDownLoadUrl(),
                                   NetWorkConfigUtils::BundleDownLoadCommonUrl()};
  // The addresses are tried in order until one yields a manifest that parses. A local version gets
  // an empty list and goes straight to TellOfDamage.
  for (const std::string& bundleUrl :
       AppSettings::Current().isLocalVersion ? std::span<const std::string>() : std::span(addresses)) {
    const engine::WebCall call = engine::WebRequest::Get(bundleUrl + ConstantUtils::BundleInfoConfigName)
                                     .SetTimeout(kManifestTimeoutSeconds)
                                     .SetBodyLimit(Manifest::kMostBytes)
                                     .Send();
    co_yield call.Finished();
    const std::optional<Manifest> manifest =
        call.response().ok() ? Manifest::Parse(call.response().body) : std::nullopt;
    if (!manifest) continue;
    // This lives in the routine's frame, which outlasts each awaited download, so the callback may
    // hold a reference to it. One failure makes it false for good, yet the remaining files are
    // still fetched: if the second of three fails, the third is tried, but the start page is not
    // opened.
    bool stored = true;
    for (const BundleInfo& info : manifest->FindDownloads(Manifest::Packaged(), bundleUrl)) {
      co_yield DownloadManager::DownloadFileAc(info,
                                               Bind(this, [&stored](bool success) { stored &= success; }));
    }
    // Loaded again before the start page gets its second chance, so that the page can use what was
    // just fetched.
    CommonBundles::Current().LoadNecessaryBundle();
    if (stored && PageManager::Instance()->OpenPage<StartPage>()) co_return;
    // The second address serves only when the first gives no manifest; a failed download or page
    // does not lead on to it.
    break;
  }
  TellOfDamage();
}

void EternalGameObject::TellOfDamage() {
  // Several files may be reported in one run. The exchange sets the flag and returns its old
  // value, so only the first call goes on.
  if (std::exchange(toldOfDamage_, true)) return;
  const std::string damage = tips::DamageText();
  // The translated text is used only if the language table has it; otherwise the built-in words in
  // both languages appear, with a caption that needs no table.
  tips::AlertAndQuit(MultilingualManager::IsContainsLauguageId(damage)
                         ? tips::Prompt{.text = Translate(damage), .title = text::kUpdateTrouble}
                         : tips::Prompt{.text = DamageInBothLanguages(), .confirmCaption = "确定 OK"});
  if (TipManager::Instance().GetCurrentShowTip()) return;
  // Not even a tip can be shown, perhaps for want of a font: the system says it, and the run ends as failed.
  Screen::Tell("Pelmora", DamageInBothLanguages());
  engine::Engine::Current().Fail(std::make_exception_ptr(std::runtime_error(DamageInBothLanguages())));
}
