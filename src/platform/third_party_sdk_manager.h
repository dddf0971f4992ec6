// The bridge to the host's sign-in and payment kits, and to its general tools: the clipboard and the device's
// ids.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/apple_sign_in_result.h"
#include "platform/bridge.h"

namespace protocol {
class Msg_S2C;
}

class ThirdPartySdkManager : public Bridge<ThirdPartySdkManager> {
 public:
  static constexpr const char* kName = "ThirdPartySdkManager";

  /// What an order of money brings.
  struct Goods {
    int64_t gold = 0;
    bool isVip = false;
  };

  void Init();

  /// The host is asked once a run.
  bool RegisterAppWechat();
  void RegisterAppQQ();
  bool IsWechatInstalled() const;
  bool IsQQInstalled() const;

  // Signing in. `then` gets one result for each, which is empty unless the player signed in.

  void WechatLogin(Callback<const std::string&> then);
  void QQLogin(Callback<const std::string&> then);
  void LoginWithApple(Callback<const AppleSignInResult&> then);

  // Paying. From here on the bridge does the rest: the poll, the grant and the tips.

  /// What a confirmed order gives the player. The app connects these at its start.
  struct Grants {
    Callback<int64_t> gold;
    Action membership;
  };
  static Grants& grants() { return Shared<Grants>(); }

  /// Before the order goes to a kit. Its goods are granted once, when the server confirms that it is paid.
  void ExpectPayment(const std::string& orderNum, Goods goods);
  /// `payCode` is the order reply's `info`. For a `qrCode` order the host is asked nothing.
  void SendWechatPay(const std::string& payCode, const std::string& orderNum, bool qrCode = false,
                     int vipSkuId = 0);
  void SendAliPay(const std::string& payCode, const std::string& orderNum);
  void SendApplyPay(const std::string& skuId, bool isVip) const;
  Routine LoopPayResult(std::string orderNum);

  /// These two are empty when the host has no tool class.
  std::string GetDeviceOAID() const;
  std::string GetDeviceMAC() const;
  void CopyToClipboard(const std::string& input) const;

  /// Throws `engine::HostError` when the host has none.
  const engine::HostClass& tool() const;
  const engine::HostObject& currentActivity() const { return currentActivity_; }

 protected:
  void OnFirstUse() override;

 private:
  struct Order {
    Goods goods;
    std::string buyer;
    std::string login;      ///< The token with which it was placed.
    int profilesHeard = 0;  ///< The profiles heard of before it was placed; each carries the gold.
    bool paid = false;
    bool givenUp = false;  ///< The poll has ended, and the player has been told that it failed.
  };
  /// The orders for which a kit has yet to answer. An answer names none; it is for the one on top.
  using OpenOrders = std::vector<std::string>;

  void ListenToSignInKits();
  void WechatLoginCallback(const std::string& callBackInfo);
  void QQLoginCallback(const std::string& callBackInfo);
  static void LogAppleAnswer(const AppleSignInResult& args);

  void ListenToPaymentKits();
  void WechatPayCallback(const std::string& retCode);
  void AliPayCallback(const std::string& palySuccess);
  void ApplePayCallBack(const std::string& result) {}
  void GetPayResult(const protocol::Msg_S2C& msg);

  int profilesHeard_ = 0;
  bool isRegisterToWechat_ = false, isRegisterToQQ_ = false;
  Callback<const std::string&> wechatAnswer_, qqAnswer_;
  std::map<std::string, Order> orders_;
  OpenOrders atWechat_, atAlipay_;
  std::optional<engine::HostClass> tool_;
  engine::HostObject currentActivity_;
};
