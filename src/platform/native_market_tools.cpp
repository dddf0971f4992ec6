/*
 * Opens a market page only when the host answers 1 or more for installed markets, and sends WeChat
 * and QQ through one helper that picks between a tip and a host call.
 */
#include "platform/native_market_tools.h"

#include "framework/tips.h"
#include "platform/third_party_sdk_manager.h"
#include "text/platform.h"

void NativeMarketTools::OpenMarket(const std::string& packageName, const std::string&) const {
  if (HasAnyMarket() >= 1) nbObj_.Call("OpenMarket", "market://details?id=" + packageName, std::string());
}

bool NativeMarketTools::Go2Wechat() const {
  return OpenApp(ThirdPartySdkManager::Instance().IsWechatInstalled(), "OpenWeChat",
                 text::kWechatNotInstalled);
}

bool NativeMarketTools::GotoQQ() const {
  return OpenApp(ThirdPartySdkManager::Instance().IsQQInstalled(), "OpenQQ", text::kQqNotInstalled);
}

bool NativeMarketTools::OpenApp(bool isInstalled, const char* method, const char* missingTip) const {
  if (!isInstalled) {
    tips::Notice(missingTip);
  } else if (nbObj_) {
    nbObj_.Call(method);
  }
  // The result is the installed check alone; it does not tell whether the host call was made.
  return isInstalled;
}
