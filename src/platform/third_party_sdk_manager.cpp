#include "platform/third_party_sdk_manager.h"

#include "engine/engine.h"
#include "net/message_event_pool_manager.h"
#include "protocol/envelope.pb.h"
#include "util/log_utils.h"
#include "util/parse.h"

namespace {

using engine::HostClass, engine::HostObject;

/// The host knows a file inside the app's package by its path below the assets.
std::string WithoutPackagePrefix(const std::string& path) {
  const std::string package = engine::Engine::Current().assetsFolder().parent_path();
  return ReplaceAll(path, "jar:file://" + package + "!/assets/", "");
}

}  // namespace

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

const HostClass& ThirdPartySdkManager::tool() const {
  if (!tool_) throw engine::HostError("the host has no class " + host_class::Tool());
  return *tool_;
}

std::string ThirdPartySdkManager::GetDeviceOAID() const {
  return tool_ ? tool_->CallStatic<std::string>("getOaid") : "";
}
std::string ThirdPartySdkManager::GetDeviceMAC() const {
  return tool_ ? tool_->CallStatic<std::string>("GetModelMac") : "";
}

void ThirdPartySdkManager::CopyToClipboard(const std::string& input) const {
  tool().CallStatic("CopyTextToClipboard", input);
}

bool ThirdPartySdkManager::FileExistByStreaming(const std::string& path) const {
  return tool().CallStatic<bool>("FileExist", WithoutPackagePrefix(path));
}

std::optional<std::string> ThirdPartySdkManager::GetFileByStreaming(const std::string& path) const {
  try {
    return tool().CallStatic<std::string>("GetTextFile", WithoutPackagePrefix(path));
  } catch (const std::exception&) {
    LogUtils::Log("文件读取失败！path：" + path);
    return std::nullopt;
  }
}
