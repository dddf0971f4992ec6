// Purchases with real money. The server makes the order; the kit bridge has it paid, and grants its goods
// once the server confirms that.
#pragma once

#include <string>

#include "protocol/envelopes.h"

class PayManager {
 public:
  /// Only the last two are sold for money.
  enum class BuyItemType : uint8_t { PIC, ICON, MUSIC, VIP, GOLD };

  static constexpr const char* SweepCode = "SweepCode";
  static constexpr const char* CountOfStages = "CountOfStages";

  /// `rewarded` is the gold of a pack. Nothing is ordered while another purchase waits for its answer.
  static void Pay(BuyItemType buyItemType, const std::string& skuId, int rewarded, protocol::Payment payment,
                  bool isVip);

  // Apple's in-app purchases, of which this platform has none.
  static void CheckIOSPay() {}
  static void IOSSendMessageRequestVipPay(const std::string& voucher) {}
  static void IOSSendMessageRequestPay(const std::string& voucher) {}

 private:
  /// It travels with its own request, so that no later purchase can change what an order brings.
  struct Purchase {
    int rewarded = 0;
    int skuId = 0;
    protocol::Payment paymentEnum{};
    BuyItemType buyItemType{};
    int stages = 0;  ///< Instalments, with `PAY_6`.
    bool isVipSku = false;
  };

  static void RequestBuySKUC2S(const Purchase& purchase);
  static void RequestBuySkuResult(const Purchase& purchase, const protocol::Msg_S2C& msg);
};
