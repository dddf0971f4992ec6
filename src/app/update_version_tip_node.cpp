/*
 * Offers an optional package and hands an accepted one to UpdateVersionNode. OpenNode decides
 * whether to ask at all, and offer_ remembers whether start-up is waiting. If it is, a refusal or
 * a skipped offer resumes it here, while after acceptance that falls to the other screen.
 */
#include "app/update_version_tip_node.h"

#include "app/start_page.h"
#include "engine/storage/settings_store.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "protocol/envelope.pb.h"
#include "text/update.h"
#include "util/misc_utils.h"

using engine::SettingsStore;

REGISTER_COMPONENT(UpdateVersionTipNode);

namespace {

constexpr const char* kLastOfferKey = "lastUpdateTipKey";

/// After a resource update the installed version is above the newest package's.
bool IsNewer(const std::string& version) {
  return IsVersion(version) && MiscUtils::CheckVersion(version, MiscUtils::GetVersionName()) > 0;
}

void ResumeStartUp() {
  if (const Ref<StartPage> page = StartPage::Instance()) page->CheckResources("");
}

}  // namespace

void UpdateVersionTipNode::OpenNode(const protocol::RequestAppInfo_S2C& requestAppInfo, bool isOpen) {
  const std::string& version = requestAppInfo.version();
  if (isOpen && !IsNewer(version)) {
    if (NodeManager::GetNode("AboutNode")) tips::Notice(text::kUpToDate);
    return;
  }
  // This version was offered before. Start-up still waits, so it is resumed in place of the tip.
  if (!isOpen && SettingsStore::GetString(kLastOfferKey) == version) return ResumeStartUp();

  const auto node = NodeManager::OpenFloatNode<UpdateVersionTipNode>();
  if (!node) return;
  node->version_ = version;
  node->size_ = requestAppInfo.size();
  node->offer_ = isOpen ? PackageOffer::OnRequest : PackageOffer::AtStartUp;
  node->updateVersionTxt_->SetText(Translate(text::kOfferedVersion, version));
  node->updateSizeTxt_->SetText(Translate(text::kOfferedSize, node->size_));
  // Recorded only once the tip is open, and for requested offers too, so start-up does not repeat
  // those.
  SettingsStore::SetString(kLastOfferKey, version);
}

void UpdateVersionTipNode::Init() {
  Node::Init();
  OnClick(btnUpdate_, Bind(this, &UpdateVersionTipNode::Accept));
}

void UpdateVersionTipNode::Accept() {
  UpdateVersionNode::UpdateApk(version_, size_, offer_);
  // Passing false keeps Close from resuming start-up while the package downloads.
  Close(false);
}

void UpdateVersionTipNode::Close(bool isActiveClose) {
  // A second call must not resume start-up twice.
  if (isClosing()) return;
  Node::Close(isActiveClose);
  if (isActiveClose && offer_ == PackageOffer::AtStartUp) ResumeStartUp();
}
