/*
 * Turns a choice of goods and payment method into an order at the server, then opens the payment
 * kit that the reply names. The purchase is bound to its reply handler, which combines it with the
 * order id to tell the kit bridge what gold to expect.
 */
#include "features/shop/pay_manager.h"

#include "account/global_data.h"
#include "account/transaction.h"
#include "platform/third_party_sdk_manager.h"
#include "protocol/envelope.pb.h"
#include "protocol/wire_rules.h"
#include "util/log_utils.h"

void PayManager::Pay(BuyItemType buyItemType, const std::string& skuId, int rewarded,
                     protocol::Payment payment, bool isVip) {
  // The id must be a decimal number that fits an int, since stoi throws otherwise; "-1" is
  // accepted and becomes -1.
  RequestBuySKUC2S({.rewarded = rewarded,
                    .skuId = std::stoi(skuId),
                    .paymentEnum = payment,
                    .buyItemType = buyItemType,
                    .isVipSku = isVip});
}

void PayManager::RequestBuySKUC2S(const Purchase& purchase) {
  protocol::RequestBuySKU_C2S body;
  body.set_skuid(purchase.skuId);
  body.set_payment(purchase.paymentEnum);
  if (purchase.paymentEnum == protocol::PAY_6) body.set_stages(purchase.stages);
  // bind_front stores a copy of the purchase, so the reply can arrive after the caller's object is
  // gone.
  transaction::SendOrder(Request(body).OnReply(Unowned(std::bind_front(&RequestBuySkuResult, purchase))));
}

void PayManager::RequestBuySkuResult(const Purchase& purchase, const protocol::Msg_S2C& msg) {
  const protocol::RequestBuySKU_S2C& order = msg.requestbuysku();
  LogUtils::Log(fmt::format("购买成功收包：{}   {}", protocol::NameOf(order.payment()), order.info()));

  ThirdPartySdkManager& kits = ThirdPartySdkManager::Instance();
  const bool isVip = purchase.buyItemType == BuyItemType::VIP;
  // The expectation is registered before a kit opens, so it is known by the time a payment can
  // finish. A membership's gold comes from the global data, because its purchase is made with a
  // reward of 0.
  kits.ExpectPayment(
      order.orderid(),
      {.gold = isVip ? GlobalData::Instance().UnlockVIPRewGold : purchase.rewarded, .isVip = isVip});
  // The method in the reply decides, not the one requested. PAY_1 and PAY_7 share a kit and differ
  // in the flag passed to it.
  switch (order.payment()) {
    case protocol::PAY_1:
    case protocol::PAY_7:
      return kits.SendWechatPay(order.info(), order.orderid(), order.payment() == protocol::PAY_7,
                                order.skuid());
    case protocol::PAY_2:
    case protocol::PAY_6:
      return kits.SendAliPay(order.info(), order.orderid());
    default:
      return;
  }
}
