/*
 * Drives start-up as a chain of callbacks and routines in which each step starts its successor. A
 * step that cannot go on calls Stall, which stores what to run later, and then shows a tip or a
 * notice. The stored step is run either by the tip's button, through Resuming, or by Update once
 * the network is up and no tip is waiting. Replies and user input arrive between frames of this
 * chain, so flags such as awaitsAppInfo_ decide whether an answer still belongs to it.
 */
#include "app/start_page.h"

#include <nlohmann/json.hpp>

#include "account/agreement_node.h"
#include "account/global_data.h"
#include "account/login_manager.h"
#include "app/eternal_game_object.h"
#include "app/hot_fix/hot_fix_runtime_utils.h"
#include "app/unanswered_tip.h"
#include "app/update_version_node.h"
#include "app/update_version_tip_node.h"
#include "engine/storage/settings_store.h"
#include "framework/bundle_manager.h"
#include "framework/common_bundles.h"
#include "framework/multilingual_manager.h"
#include "framework/red_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "net/message_event_pool_manager.h"
#include "net/net_work_config_utils.h"
#include "platform/ads/ad_manager.h"
#include "platform/native_market_tools.h"
#include "platform/native_permission_tool.h"
#include "platform/native_photos_tool.h"
#include "protocol/envelope.pb.h"
#include "text/agreement.h"
#include "text/start.h"
#include "util/constant_utils.h"
#include "util/global_variable_utils.h"
#include "util/runtime_tool.h"

REGISTER_COMPONENT(StartPage);

namespace {

constexpr int kStatusTimeoutSeconds = 10;
constexpr double kManifestTimeoutSeconds = 30;
constexpr double kLoginDelaySeconds = 0.1;

/// Topmost first, so that each lets the one that it pushed aside step back.
void CloseNodesBelow(const Node& top) {
  std::vector<Ref<Node>> below;
  // Stopping at the top node leaves the siblings after it alone. Inserting at the front reverses
  // the rest: children A, B, top are closed as B, then A.
  for (const Ref<SceneObject>& sibling : top.object().parent()->children()) {
    if (sibling.get() == &top.object()) break;
    below.insert(below.begin(), sibling->Get<Node>());
  }
  for (const Ref<Node>& node : below) {
    // Closing one node may take another with it, so each reference is tested just before use.
    if (node) node->Close(false);
  }
}

}  // namespace

void StartPage::OnCreate() {
  Shared<Ref<StartPage>>() = this;
  // RequestAppInfo hands the same method to OnReply, so one answer can arrive by both ways.
  MessageEventPoolManager::AddMessageListener(object(), protocol::REQUEST_APP_INFO_S2C,
                                              Bind(this, &StartPage::CheckLargeVersion));
  LoginManager::Instance().autoLoginFailed += Bind(this, &StartPage::OfferToSignInAgain);
  LoginManager::Instance().hubOpened += Bind(this, [this] { StartRoutine(ClearAway()); });
}

void StartPage::Open() {
  Page::Open();
  if (MiscUtils::IsNetworkConnecting()) return CheckServerStatus();
  // Nothing is sent while offline; Update starts the check when the connection is back.
  Stall(Bind(this, &StartPage::CheckServerStatus));
  tips::AlertOffline();
}

void StartPage::Update() {
  if (pendingStep_ && MiscUtils::IsNetworkConnecting() && IsNoTipWaiting()) Resuming(pendingStep_)();
}

void StartPage::Stall(Action step) {
  // A step that is set also makes NextWork return 0, so that Update keeps being called. A null
  // step leaves nothing to resume by itself.
  pendingStep_ = std::move(step);
  busy_->SetActive(false);
}

Action StartPage::Resuming(Action step) {
  // The step is captured by value, because Update passes in pendingStep_, which is cleared here.
  // It must be cleared before the step runs: the step may stall again, and what it stores then has
  // to survive.
  return Bind(this, [this, step] {
    pendingStep_ = nullptr;
    busy_->SetActive(true);
    step();
  });
}

void StartPage::CheckServerStatus() {
  // The test channels go straight to the version, without asking for the status.
  if (RuntimeTool::IsTestChannel() || RuntimeTool::IsTestOnlineChannel()) return RequestAppInfo();
  MiscUtils::SendHttpPostRequest(
      NetWorkConfigUtils::HttpServerStatuUrl(), {},
      Bind(this, [this](const engine::WebResponse* response) { OnServerStatus(response->body); }),
      Bind(this, [this] { ServerMaintain(""); }), kStatusTimeoutSeconds);
}

void StartPage::OnServerStatus(const std::string& answer) {
  const Json status = JsonExtension::Parse(answer);
  // A missing or unreadable status reads as -1 and is treated like a failed request.
  if (JsonExtension::TryGetInt(status, "status", -1) != 1) return ServerMaintain("");
  const Json& android = JsonExtension::Field(JsonExtension::Field(status, "result"), "android");
  if (JsonExtension::TryGetBool(android, "running")) return RequestAppInfo();
  // Reached when the server is not running. A notice is shown as it stands; without one the player
  // gets the general tip.
  ServerMaintain(JsonExtension::TryGetString(android, "notice"));
}

void StartPage::ServerMaintain(const std::string& updateContent) {
  if (!updateContent.empty()) {
    // With a notice on show, a returning network must not carry start-up on, so no step is stored.
    Stall(nullptr);
    return updatePnl_->Show(updateContent);
  }
  // The two ways on differ. Left unanswered, the tip leads to another status check; confirming it
  // goes directly to InitApp, past the version and the resources.
  Stall(Bind(this, &StartPage::CheckServerStatus));
  tips::AskOrQuit({text::kCheckFailed, text::kUpdateTitle, Resuming(Bind(this, &StartPage::InitApp))});
}

void StartPage::RequestAppInfo() {
  if (AppSettings::Current().isLocalVersion) {
    // The empty version means that none is stored.
    StartRoutine(VersionUpdateFinish(""));
    return;
  }
  protocol::RequestAppInfo_C2S body;
  body.set_channel(MiscUtils::GetChannel());
  body.set_platform(MiscUtils::GetPlatform());
  Request(body)
      .OnReply(Bind(this, &StartPage::CheckLargeVersion))
      .OnFailure(Bind(this, [this] { ServerMaintain(""); }))
      .Send();
  // Lets CheckLargeVersion accept one answer for start-up.
  isStartPage = awaitsAppInfo_ = true;
}

void StartPage::CheckLargeVersion(const protocol::Msg_S2C& msg) {
  if (!isStartPage) return appInfoForAbout(msg);
  // Start-up takes one answer to each request: a repeated one must not run it a second time.
  if (!std::exchange(awaitsAppInfo_, false)) return;

  const protocol::RequestAppInfo_S2C& info = msg.requestappinfo();
  if (info.version() == MiscUtils::GetVersionName()) return CheckResources("");
  // The flag is cleared as it is read, so a repeated request does not come back into this branch
  // unless something sets it again.
  if (std::exchange(NetWorkConfigUtils::IsIOSExamine(), false)) {
    return iosRunning ? RequestAppInfo() : ServerMaintain("");
  }
  if (!IsVersion(info.version())) {
    engine::LogError(fmt::format("The server's version \"{}\" is malformed", info.version()));
    return ServerMaintain("");
  }
  // A server version that is equal or older goes on to the resources like a matching one.
  const bool isNewer = MiscUtils::CheckVersion(info.version(), MiscUtils::GetBigVersionName()) > 0;
  isNewer ? OfferPackage(info) : CheckResources("");
}

void StartPage::OfferPackage(const protocol::RequestAppInfo_S2C& info) {
  if (!info.forceupdate()) return UpdateVersionTipNode::OpenNode(info, false);
  // A forced update offers no way past it: if the tip goes unanswered, the app info is requested
  // again.
  Stall(Bind(this, &StartPage::RequestAppInfo));
  // The reply is copied into the button's action, since the message may be gone by the time it is
  // pressed.
  tips::Alert({Translate(text::kNewVersionFound, info.version()), text::kUpdateTitle,
               Resuming(Unowned([info] { UpdateVersionNode::UpdateApk(info.version(), info.size()); }))});
}

Routine StartPage::CheckNewVersion(std::string bundleUrl) {
  // The address is a by-value parameter because the routine outlives the call that started it.
  if (bundleUrl.empty()) bundleUrl = NetWorkConfigUtils::BundleDownLoadUrl();
  const std::string address = bundleUrl + ConstantUtils::BundleInfoConfigName;
  const engine::WebCall call = engine::WebRequest::Get(address)
                                   .SetTimeout(kManifestTimeoutSeconds)
                                   .SetBodyLimit(Manifest::kMostBytes)
                                   .Send();
  co_yield call.Finished();

  const engine::WebResponse& response = call.response();
  const std::string commonUrl = NetWorkConfigUtils::BundleDownLoadCommonUrl();
  if (const auto remote = response.ok() ? Manifest::Parse(response.body) : std::nullopt) {
    hadManifest_ = true;
    UpdateResources(*remote, bundleUrl);
  } else if (bundleUrl != commonUrl) {
    // A failure at any other address leads to the common one. The routine started here then finds
    // the two equal, so a second failure ends in the tip below and not in a loop.
    CheckResources(commonUrl);
  } else {
    LogUtils::Log((response.ok() ? "The manifest is malformed" : response.error) + "+ 异常地址：" + address);
    // Trying again begins at the common address, whether by the button or by the returning
    // network.
    const Action retry = Bind(this, &StartPage::CheckResources, commonUrl);
    Stall(retry);
    tips::Alert({text::kResourcesUnreachable, text::kUpdateTrouble, Resuming(retry)});
  }
}

void StartPage::UpdateResources(const Manifest& manifest, const std::string& bundleUrl) {
  std::vector<DownloadManager::BundleInfo> downloads =
      manifest.FindDownloads(Manifest::Packaged(), bundleUrl);
  hasCheckedResources_ = true;
  DeleteObsoleteFiles(manifest);
  // Must precede InitApp, which loads the hot fix. A bundle that is not listed gives an empty
  // digest.
  HotFixRuntimeUtils::ExpectDigest(manifest.DigestOf(HotFixRuntimeUtils::kBundlePath), manifest.version);
  if (downloads.empty()) return ContinueWithVersion(manifest.version);

  // Each length fits 32 bits but the sum may not: three files of 1,000,000,000 bytes exceed the
  // 2,147,483,647 that an int32_t holds.
  int64_t total = 0;
  for (const DownloadManager::BundleInfo& download : downloads) total += download.Length;
  UpdateVersionNode::UpdateVersion(std::move(downloads), manifest.version, total);
}

void StartPage::DeleteObsoleteFiles(const Manifest& manifest) {
  try {
    // Files that cannot be deleted are logged and do not hold up start-up.
    manifest.DeleteUnlistedDownloads();
  } catch (const std::filesystem::filesystem_error& error) {
    LogUtils::LogError(fmt::format("删除失效文件失败 {}", error.what()));
  }
}

void StartPage::ContinueWithVersion(const std::string& version) {
  if (EternalGameObject::Instance()->FirstRun) {
    busy_->SetActive(false);
    // The version travels with the agreement, since VersionUpdateFinish is not started here.
    AgreementNode::ShowAgreement(text::kPrivacyTitle, text::kPrivacyContent, true, version);
  } else {
    StartRoutine(VersionUpdateFinish(version));
  }
}

Routine StartPage::VersionUpdateFinish(std::string version) {
  co_yield Wait::EndOfFrame();
  SaveVersionInfo(version);
  InitApp();
}

void StartPage::SaveVersionInfo(const std::string& version) {
  // An empty version is passed over silently, as a local version brings none; only a malformed one
  // is worth a warning.
  if (IsVersion(version)) {
    engine::SettingsStore::SetString(ConstantUtils::VersionKey, version);
  } else if (!version.empty()) {
    engine::LogWarning(fmt::format("The resource version \"{}\" is malformed", version));
  }
}

void StartPage::InitApp() {
  // Set here too for the paths that never reach UpdateResources: a local version, and going on
  // after a failed status check.
  hasCheckedResources_ = true;
  // Without the check, what was found damaged so far is not fetched in this run; and a language table that
  // could not be read stays so in it, though the check has fetched it again.
  if ((!hadManifest_ && !BundleManager::DamagedThisRun().empty()) || MultilingualManager::IsUnreadable()) {
    NodeManager::CloseNode<UpdateVersionNode>(false);  // Its work is done, and it may speak in text ids.
    return EternalGameObject::Instance()->TellOfDamage();
  }
  HotFixRuntimeUtils::LoadHotFixWithInit();
  if (!NecessaryInit()) {
    // If the tip goes unanswered, the whole of InitApp runs again, including the hot fix's
    // loading.
    Stall(Bind(this, &StartPage::InitApp));
    return tips::AlertDamageAndQuit();
  }
  RemoveAllApk();
  StartRoutine(DelayStartPage());
}

bool StartPage::NecessaryInit() {
  RedManager::Instance().Init();
  AdManager::Instance().Init();
  // Only this step can fail. The services after it are then skipped, and a new attempt repeats the
  // two before it.
  if (!GlobalData::Instance().Init()) return false;
  NativeMarketTools::Instance().Init();
  NativePermissionTool::Instance().Init();
  NativePhotosTool::Instance().Init();
  return true;
}

void StartPage::RemoveAllApk() {
  const auto folder = GlobalVariableUtils::ApkFolderPath();
  for (const auto& file :
       MiscUtils::GetFileInfoFromFolder(folder, MiscUtils::SearchOption::TopDirectoryOnly)) {
    std::error_code ignored;  // It is tried again at the next start.
    if (file.filename().string().find(".temp") == std::string::npos) std::filesystem::remove(file, ignored);
  }
}

Routine StartPage::DelayStartPage() {
  // The Chinese fonts take a frame or two to read. Here nobody notices.
  for (const char* name : {"SourceHanSansCN_Regular", "SourceHanSansCN_Bold"}) {
    // Asking for a single character is enough to have the font read. A font that is not found is
    // passed over.
    if (const engine::FontPtr font = CommonBundles::Current().FontNamed(name)) font->Has(U' ');
  }
  co_yield Wait::Seconds(kLoginDelaySeconds);
  // The mode is set before the login that it applies to.
  LoginManager::Instance().SetLoginMode(LoginManager::LoginMode::AUTO);
  LoginManager::Instance().AutoLogin();
}

void StartPage::OfferToSignInAgain() {
  const Action retry = [] { LoginManager::Instance().AutoLogin(); };
  // The button and the returning network both try the login again; only the text depends on
  // whether there is a connection now.
  Stall(retry);
  tips::AskOrQuit({.text = MiscUtils::IsNetworkConnecting() ? text::kSignInFailed : text::kNoNetwork,
                   .onConfirm = Resuming(retry),
                   .confirmCaption = text::kTryAgain,
                   .cancelCaption = text::kLeaveGame});
}

Routine StartPage::ClearAway() {
  // A step still stored would otherwise be run by Update behind the open hub.
  pendingStep_ = nullptr;
  // The node may be missing, or vanish during the wait, so the reference is tested again on each
  // frame and before use. The splash is hidden in either case.
  const Ref<Node> hub = NodeManager::GetNode("MainNode");
  while (hub && hub->isSwitching()) co_yield Wait::NextFrame();
  if (hub) CloseNodesBelow(*hub);
  splash_->SetActive(false);
}
