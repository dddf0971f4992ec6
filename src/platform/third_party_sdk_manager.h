// The bridge to the host's general tools: packaged files, the clipboard and the device's ids.
#pragma once

#include <optional>
#include <string>

#include "platform/bridge.h"

class ThirdPartySdkManager : public Bridge<ThirdPartySdkManager> {
 public:
  static constexpr const char* kName = "ThirdPartySdkManager";

  void Init();

  /// These two are empty when the host has no tool class.
  std::string GetDeviceOAID() const;
  std::string GetDeviceMAC() const;
  void CopyToClipboard(const std::string& input) const;

  /// No sign-in kit is registered with the host.
  bool IsWechatInstalled() const { return false; }
  bool IsQQInstalled() const { return false; }
  void WechatLogin() {}
  void QQLogin() {}
  void LoginWithApple() {}

  bool FileExistByStreaming(const std::string& path) const;
  /// The text of a packaged file; nothing when it cannot be read.
  std::optional<std::string> GetFileByStreaming(const std::string& path) const;

  /// Throws `engine::HostError` when the host has none.
  const engine::HostClass& tool() const;
  const engine::HostObject& currentActivity() const { return currentActivity_; }

 protected:
  void OnFirstUse() override;

 private:
  std::optional<engine::HostClass> tool_;
  engine::HostObject currentActivity_;
};
