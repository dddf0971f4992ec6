/*
 * Sets the bridge up on first use and passes questions and commands to the host's kits. The kits'
 * listeners are connected before `Init`, and `Init` runs guarded, so they stay in place when one
 * of its steps fails. Within it the activity is fetched before the registrations, which hand it to
 * the host.
 */
#include "platform/third_party_sdk_manager.h"

#include "net/message_event_pool_manager.h"
#include "protocol/envelope.pb.h"
#include "util/app_settings.h"

using engine::HostClass, engine::HostObject;

void ThirdPartySdkManager::OnFirstUse() {
  ListenToSignInKits();
  ListenToPaymentKits();
  engine::Guarded("ThirdPartySdkManager::Init", [this] { Init(); });
}

void ThirdPartySdkManager::Init() {
  // First, since each step after it may find a class of the host missing and end the rest.
  MessageEventPoolManager::AddMessageListener(object(), protocol::REQUEST_PAY_RESULT_S2C,
                                              Bind(this, &ThirdPartySdkManager::GetPayResult));
  currentActivity_ = HostClass(host_class::kPlayer).GetStatic<HostObject>("currentActivity");
  tool_.emplace(host_class::Tool());
  RegisterAppWechat();
  RegisterAppQQ();
}

bool ThirdPartySdkManager::RegisterAppWechat() {
  if (isRegisterToWechat_) return true;
  const AppSettings::Kits& kits = AppSettings::Current().kits;
  HostClass(host_class::WechatTool())
      .CallStatic("RegisterToWechat", currentActivity_, kits.wechatAppId, kits.wechatAppSecret);
  // Set only after the host call has returned, so a call that throws can be tried again.
  return isRegisterToWechat_ = true;
}

void ThirdPartySdkManager::RegisterAppQQ() {
  if (isRegisterToQQ_) return;
  HostClass(host_class::QQTool())
      .CallStatic("RegisterToQQ", currentActivity_, AppSettings::Current().kits.qqAppId);
  isRegisterToQQ_ = true;
}

bool ThirdPartySdkManager::IsWechatInstalled() const {
  return HostClass(host_class::WechatTool()).CallStatic<bool>("IsWechatInstalled");
}

bool ThirdPartySdkManager::IsQQInstalled() const {
  return HostClass(host_class::QQTool()).CallStatic<bool>("IsQQInstalled", currentActivity_);
}

// `tool_` is empty until `Init` reaches it, and stays so when an earlier step there fails.
const HostClass& ThirdPartySdkManager::tool() const {
  if (!tool_) throw engine::HostError("the host has no class " + host_class::Tool());
  return *tool_;
}

std::string ThirdPartySdkManager::GetDeviceOAID() const {
  // A missing tool class gives an empty id, so callers need no check of their own.
  return tool_ ? tool_->CallStatic<std::string>("getOaid") : "";
}
std::string ThirdPartySdkManager::GetDeviceMAC() const {
  return tool_ ? tool_->CallStatic<std::string>("GetModelMac") : "";
}

void ThirdPartySdkManager::CopyToClipboard(const std::string& input) const {
  // Goes through `tool()`, so unlike the two ids above it throws when there is no tool class.
  tool().CallStatic("CopyTextToClipboard", input);
}
