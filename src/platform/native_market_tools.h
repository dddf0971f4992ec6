// The bridge that opens an app's market page, and the WeChat and QQ apps.
#pragma once

#include <string>

#include "platform/bridge.h"

class NativeMarketTools : public Bridge<NativeMarketTools> {
 public:
  static constexpr const char* kName = "NativeMarketTools";

  void Init() { nbObj_ = GetHostInstance(host_class::Market()); }

  int HasAnyMarket() const { return nbObj_ ? nbObj_.Call<int32_t>("hasAnyMarketInstalled") : 0; }
  /// Does nothing on a device without a market.
  void OpenMarket(const std::string& packageName, const std::string& appleId = "") const;
  /// False, with a tip, when the app is not installed.
  bool Go2Wechat() const;
  bool GotoQQ() const;

  // For iOS only.
  void OpenUrlWithSafari(const std::string& url) const {}
  void IOSCancelSubscribe() const {}

 private:
  bool OpenApp(bool isInstalled, const char* method, const char* missingTip) const;

  engine::HostObject nbObj_;
};
