/*
 * Drives one progress screen along two paths. A package passes the carrier-data question, the
 * check for room, the download and the host's install call, and trouble on the way goes to GiveUp,
 * which picks the next step from offer_. Bundles pass the check for room first, then the question
 * unless they are small, and once they are down start-up goes on through StartPage. Both paths ask
 * through Insist, which keeps the open question in askAgain_ so that Update can show it again.
 */
#include "app/update_version_node.h"

#include "account/global_data.h"
#include "app/start_page.h"
#include "app/unanswered_tip.h"
#include "engine/device/device.h"
#include "engine/storage/files.h"
#include "engine/storage/settings_store.h"
#include "framework/common_bundles.h"
#include "framework/translate.h"
#include "net/net_work_config_utils.h"
#include "platform/third_party_sdk_manager.h"
#include "text/start.h"
#include "text/update.h"
#include "util/constant_utils.h"
#include "util/global_variable_utils.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"
#include "util/parse.h"

REGISTER_COMPONENT(UpdateVersionNode);

namespace {

constexpr int64_t kMegabyte = 1 << 20;

std::string Megabytes(int64_t bytes) { return fmt::format("{:.2f}", MiscUtils::GetMillionFromByte(bytes)); }

}  // namespace

void UpdateVersionNode::UpdateApk(const std::string& version, const std::string& apkSize,
                                  PackageOffer offer) {
  if (const auto node = NodeManager::OpenFloatNode<UpdateVersionNode>()) {
    // Must be set before BigVersionUpdate, which can reach GiveUp within the same call when the
    // disk is too full.
    node->offer_ = offer;
    // A download is retried for ever, so a player who came from the game must be able to go back to it.
    node->isRespondDeviceKeyboard = offer == PackageOffer::OnRequest;
    node->closeAction = [] { DownloadManager::Instance().CloseAllThread(); };
    node->BigVersionUpdate(version, apkSize);
  }
}

void UpdateVersionNode::BigVersionUpdate(const std::string& version, const std::string& size) {
  DownloadIfAllowed(size, Bind(this, &UpdateVersionNode::DownloadAPK, version, size));
}

void UpdateVersionNode::DownloadAPK(const std::string& version, const std::string& size) {
  const std::string name =
      utf8::ToLower(fmt::format("{}_{}.apk", ConstantUtils::appNamePrefix, MiscUtils::GetChannel()));
  // The size is text, so "35.5" becomes 37224448 bytes. Text that is no number, or a value outside
  // the range, gives a length of 0, which stands for unknown and hides the byte count on the
  // screen. The upper bound keeps the cast within int64_t.
  const double megabytes = ParseNumber<double>(size).value_or(0);
  const BundleInfo package{
      NetWorkConfigUtils::APKDownloadUrl() + version + "/" + name,
      GlobalVariableUtils::ApkFolderPath() / name,
      megabytes > 0 && megabytes < kMegabyte ? static_cast<int64_t>(megabytes * kMegabyte) : 0};
  if (package.Length > engine::FreeBytes(package.Path)) return OnNoRoom(version, size, package.Length);
  // ShowingProgress runs while the arguments are built, so the screen already stands at 0 when the
  // download begins.
  DownloadManager::Instance().DownloadFileUseThread(
      package, ShowingProgress(text::kDownloadingPackage, package.Length),
      Bind(this, &UpdateVersionNode::InstallAPP, package.Path.string()),
      Bind(this, [this, version, size](int64_t needed) { OnNoRoom(version, size, needed); }),
      Bind(this, &UpdateVersionNode::OnLargerThanOffered, version, size));
}

// The retry goes straight to DownloadAPK, so a player who agreed to use carrier data is not asked
// again.
void UpdateVersionNode::OnLargerThanOffered(const std::string& version, const std::string& size) {
  DownloadManager::Instance().CloseAllThread();
  GiveUp(Translate(text::kPackageLargerThanOffered, size),
         Bind(this, &UpdateVersionNode::DownloadAPK, version, size));
}

void UpdateVersionNode::OnNoRoom(const std::string& version, const std::string& size, int64_t needed) {
  DownloadManager::Instance().CloseAllThread();
  // Measured after the threads are told to stop, for the text of the tip alone; a retry measures
  // again in DownloadAPK.
  const int64_t room = engine::FreeBytes(GlobalVariableUtils::ApkFolderPath());
  GiveUp(Translate(text::kNoRoomForPackage, Megabytes(needed), Megabytes(room)),
         Bind(this, &UpdateVersionNode::DownloadAPK, version, size));
}

void UpdateVersionNode::InstallAPP(const std::string& path) {
  try {
    const ThirdPartySdkManager& sdk = ThirdPartySdkManager::Instance();
    sdk.tool().CallStatic("InstallApk", sdk.currentActivity(), path);
  } catch (const engine::HostError& error) {
    LogUtils::Log(error.what());
    // Leaves before the key is deleted: as long as the install call fails, the recorded version
    // stays.
    return OnCannotInstall(path);
  }
  // The new package brings its own resources.
  engine::SettingsStore::DeleteKey(ConstantUtils::VersionKey);
}

// Only the install call is repeated, with the file that is already on the disk.
void UpdateVersionNode::OnCannotInstall(const std::string& path) {
  GiveUp(text::kCannotInstall, Bind(this, &UpdateVersionNode::InstallAPP, path));
}

// `retry` is used for a forced package only; the other offers drop it.
void UpdateVersionNode::GiveUp(const std::string& why, const Action& retry) {
  if (offer_ == PackageOffer::Forced) {
    return Insist(tips::AskOrQuit,
                  {why, text::kVersionUpdateTitle, retry, nullptr, text::kTryAgain, text::kLeaveGame});
  }
  // Start-up waits for the outcome of an AtStartUp offer and has to be resumed here. An OnRequest
  // offer came from the running game, so closing is enough.
  const Action goOn = Bind(this, [this] {
    Close(false);
    if (offer_ == PackageOffer::AtStartUp) StartPage::Instance()->CheckResources("");
  });
  Insist(tips::Alert, {why, text::kVersionUpdateTitle, goOn});
}

// `megabytes` only fills in the question. Whatever the reachability, unless it is Carrier, the
// download starts within this call.
void UpdateVersionNode::DownloadIfAllowed(const std::string& megabytes, const Action& download) {
  if (engine::Device::reachability() != engine::Reachability::Carrier) return download();
  Insist(tips::AskOrQuit,
         {Translate(text::kCarrierDataQuestion, megabytes), text::kVersionUpdateTitle, download});
}

void UpdateVersionNode::Insist(void (*show)(tips::Prompt), tips::Prompt prompt) {
  prompt.onConfirm = Bind(this, [this, confirm = prompt.onConfirm] {
    // Cleared before `confirm` runs, since that may ask something new: a retry that again finds no
    // room comes back to Insist and sets askAgain_. Clearing it afterwards would lose that
    // question.
    askAgain_ = nullptr;
    confirm();
  });
  // Holds its own copy of the prompt, with the wrapped onConfirm, so each showing can end the
  // repetition.
  askAgain_ = Unowned([show, prompt] { show(prompt); });
  askAgain_();
}

void UpdateVersionNode::Update() {
  // IsNoTipWaiting is false once the app is quitting, so a player who chose to leave does not see
  // the question return. While askAgain_ is set, NextWork returns 0.
  if (askAgain_ && IsNoTipWaiting()) askAgain_();
}

void UpdateVersionNode::UpdateVersion(std::vector<BundleInfo> bmbis, const std::string& version,
                                      int64_t allFilesLength) {
  if (const auto node = NodeManager::OpenFloatNode<UpdateVersionNode>()) {
    node->VersionUpdate(bmbis, version, allFilesLength);
  } else {
    // Without the screen, perhaps since it is what is damaged, the bundles are fetched all the same.
    DownloadManager::Instance().DownloadFiles(bmbis, nullptr, Unowned([version] {
                                                CommonBundles::Current().LoadNecessaryBundle();
                                                // The start page may be gone by the time the
                                                // download ends, so it is looked up then and
                                                // checked.
                                                if (const Ref<StartPage> page = StartPage::Instance())
                                                  page->ContinueWithVersion(version);
                                              }));
  }
}

void UpdateVersionNode::VersionUpdate(const std::vector<BundleInfo>& bmbis, const std::string& version,
                                      int64_t allFilesLength) {
  // With nothing to fetch, start-up is finished directly, without the checks below.
  if (bmbis.empty()) {
    StartRoutine(StartPage::Instance()->VersionUpdateFinish(version));
    return;
  }
  // Each bundle is bounded by the length that the manifest gives it, and so all of them by their sum.
  if (const int64_t room = engine::FreeBytes(GlobalVariableUtils::AssetBundleFolderPath());
      allFilesLength > room) {
    // Trying again runs VersionUpdate from the top, so room freed in the meantime counts.
    return Insist(tips::AskOrQuit,
                  {Translate(text::kNoRoomForPackage, Megabytes(allFilesLength), Megabytes(room)),
                   text::kVersionUpdateTitle,
                   Bind(this, &UpdateVersionNode::VersionUpdate, bmbis, version, allFilesLength), nullptr,
                   text::kTryAgain, text::kLeaveGame});
  }
  const Action download = Bind(this, &UpdateVersionNode::DownloadFiles, bmbis, version, allFilesLength);
  // 1048575 bytes start at once, even on carrier data; from 1048576 on, DownloadIfAllowed decides.
  allFilesLength < kMegabyte ? download() : DownloadIfAllowed(Megabytes(allFilesLength), download);
}

void UpdateVersionNode::DownloadFiles(const std::vector<BundleInfo>& bmbis, const std::string& version,
                                      int64_t allFilesLength) {
  DownloadManager::Instance().DownloadFiles(
      bmbis, ShowingProgress(text::kDownloadingResources, allFilesLength), Bind(this, [version] {
        // A new template may name sprites that only the new common bundles have.
        CommonBundles::Current().LoadNecessaryBundle();
        StartPage::Instance()->ContinueWithVersion(version);
      }));
}

// Draws 0 at once, so a retry does not begin with the bar of the attempt before. The returned
// callback copies `describe`, as it outlives this call.
DownloadManager::Progress UpdateVersionNode::ShowingProgress(const std::string& describe,
                                                             int64_t fileAllLength) {
  RefreshUpdateProgress(describe, 0, fileAllLength);
  return Bind(this, [=, this](float progress) { RefreshUpdateProgress(describe, progress, fileAllLength); });
}

// `progress` is a fraction: 0.25 shows as 25, fills a quarter of the bar, and of 10485760 bytes
// counts 2621440 as done. The icons are set on each call, so they follow a change of connection
// during the download.
void UpdateVersionNode::RefreshUpdateProgress(const std::string& describe, float progress,
                                              int64_t fileAllLength) {
  const bool isOffline = GlobalData::Instance().IsOffline();
  onLineIcon_->SetActive(!isOffline);
  offLineIcon_->SetActive(isOffline);
  describeTxt_->SetText(Translate(describe));
  progressTxt_->SetText(fmt::format("{:.0f}", progress * 100));
  downLoadingProgress_->SetFillAmount(progress);
  const auto done = static_cast<int64_t>(static_cast<float>(fileAllLength) * progress);
  progressNumTxt_->object().SetActive(fileAllLength > 0);
  progressNumTxt_->SetText(fmt::format("{}MB/{}MB", Megabytes(done), Megabytes(fileAllLength)));
}
