/*
 * Shows the app's version, opens the legal texts and asks the server whether another version is on
 * offer. CheckVersion only sends the question; the answer is handled by CheckVersionResult, which
 * Init subscribes to an event of StartPage. That handler ends in either a short notice or the
 * update tip.
 */
#include "world/about_node.h"

#include "account/agreement_node.h"
#include "app/start_page.h"
#include "app/update_version_tip_node.h"
#include "engine/engine.h"
#include "engine/storage/settings_store.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "net/request.h"
#include "protocol/envelope.pb.h"
#include "text/agreement.h"
#include "text/profile.h"
#include "text/update.h"
#include "util/constant_utils.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"

REGISTER_COMPONENT(AboutNode);

void AboutNode::Init() {
  Node::Init();
  // StartPage must already have its instance here, and Init must have run before a check can show
  // its result.
  StartPage::Instance()->appInfoForAbout += Bind(this, &AboutNode::CheckVersionResult);
  OnClick(btnCheckVersion_, Bind(this, &AboutNode::CheckVersion));
  OnClick(btnService_, &AboutNode::Service);
  OnClick(btnPrivacyPolicy_, &AboutNode::PrivacyPolicy);
}

void AboutNode::Open() {
  Node::Open();
  versionText_->SetText(Translate(text::kAboutVersion, engine::Engine::Version()));
}

void AboutNode::Service() { AgreementNode::ShowAgreement(text::kTermsTitle, text::kTermsContent); }
void AboutNode::PrivacyPolicy() { AgreementNode::ShowAgreement(text::kPrivacyTitle, text::kPrivacyContent); }

void AboutNode::CheckVersion() {
  StartPage::Instance()->isStartPage = false;
  if (AppSettings::Current().isLocalVersion) return;
  protocol::RequestAppInfo_C2S body;
  body.set_channel(MiscUtils::GetChannel());
  body.set_platform(MiscUtils::GetPlatform());
  // No reply handler is attached to the request, so nothing after this line may count on an
  // answer. A local version never gets this far and sends nothing.
  Request(body).Send();
}

void AboutNode::CheckVersionResult(const protocol::Msg_S2C& msg) {
  if (Divert("CheckVersionResult", msg)) return;
  const protocol::RequestAppInfo_S2C& info = msg.requestappinfo();
  const std::string installed = MiscUtils::GetVersionName();
  const auto trace = [](const std::string& line) { LogUtils::Log("~~~~~~~~~~~~~~~~~~" + line); };
  trace(fmt::format("updateInfo:{}  version:{}  size:{}", info.updateinfo(), info.version(), info.size()));
  trace(fmt::format("GetVersionName:{}  version:{}  GetBigVersionName:{}", installed, info.version(),
                    MiscUtils::GetBigVersionName()));
  trace("ConstantUtils.VersionKey:" + engine::SettingsStore::GetString(ConstantUtils::VersionKey));

  // The two are compared as plain text, with no notion of newer or older: "1.9" and "1.9.0" count
  // as different and open the tip.
  if (installed == info.version()) return tips::Notice(text::kUpToDate);
  UpdateVersionTipNode::OpenNode(info, /*isOpen=*/true);
}
