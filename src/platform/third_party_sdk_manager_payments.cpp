// The bridge's payments. A kit's word only starts the poll; the server's word grants the goods.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/tips.h"
#include "framework/translate.h"
#include "net/message_processor.h"
#include "platform/third_party_sdk_manager.h"
#include "protocol/envelope.pb.h"
#include "text/platform.h"
#include "util/app_hooks.h"
#include "util/format.h"
#include "util/json_extension.h"
#include "util/parse.h"

namespace {

constexpr int kPolls = 4;
constexpr double kSecondsBetweenPolls = 3;

enum WechatPayCode : int { kPaid = 0, kFailed = -1, kCancelled = -2 };

/// The order that a kit's answer is about; nothing when the answer is unreadable or nobody waits for it.
std::optional<std::string> TakeAnswered(std::vector<std::string>& orders, bool isReadable) {
  if (!isReadable || orders.empty()) {
    engine::LogWarning(isReadable ? "a payment kit answered for no order"
                                  : "a payment kit's answer is unreadable");
    return std::nullopt;
  }
  std::string order = orders.back();
  orders.pop_back();
  return order;
}

}  // namespace

void ThirdPartySdkManager::ListenToPaymentKits() {
  Listen("WechatPayCallback", Bind(this, &ThirdPartySdkManager::WechatPayCallback));
  Listen("AliPayCallback", Bind(this, &ThirdPartySdkManager::AliPayCallback));
  Listen("ApplePayCallBack", Bind(this, &ThirdPartySdkManager::ApplePayCallBack));
  MessageProcessor::news().userInfo += Bind(this, [this](const protocol::Msg_S2C&) { ++profilesHeard_; });
}

void ThirdPartySdkManager::ExpectPayment(const std::string& orderNum, Goods goods) {
  const AppHooks& app = AppHooks::Current();
  orders_.try_emplace(orderNum, Order{goods, app.userId(), app.currentToken(), profilesHeard_});
}

void ThirdPartySdkManager::SendWechatPay(const std::string& payCode, const std::string& orderNum, bool qrCode,
                                         int) {
  const Json info = JsonExtension::Parse(payCode);
  if (!info.is_object()) {
    engine::LogWarning("the server's WeChat order is not a JSON object");
    return tips::Notice(text::kPayFailed);
  }
  if (qrCode) return;
  const auto field = [&](const char* key) { return JsonExtension::TryGetString(info, key); };
  engine::HostClass(host_class::WechatPay())
      .CallStatic("SendPay", field("appid"), field("partnerid"), field("prepayid"), field("noncestr"),
                  field("timestamp"), field("package"), field("sign"));
  atWechat_.push_back(orderNum);
}

void ThirdPartySdkManager::SendAliPay(const std::string& payCode, const std::string& orderNum) {
  engine::HostClass(host_class::AliPay()).New().Call("SendPay", payCode, currentActivity_);
  atAlipay_.push_back(orderNum);
}

void ThirdPartySdkManager::SendApplyPay(const std::string& skuId, bool isVip) const {
  engine::LogInfo(fmt::format("请求苹果支付 skuid:{} isVip:{}", skuId, BoolText(isVip)));
}

void ThirdPartySdkManager::WechatPayCallback(const std::string& retCode) {
  const std::optional<int> code = ParseNumber<int>(retCode);
  const std::optional<std::string> order = TakeAnswered(atWechat_, code.has_value());
  if (!order) return;
  if (code == kPaid) StartRoutine(LoopPayResult(*order));
  if (code == kFailed) tips::Notice(text::kPayFailed);
  if (code == kCancelled) tips::Notice(text::kPayCancelled);
}

void ThirdPartySdkManager::AliPayCallback(const std::string& palySuccess) {
  const std::optional<bool> paid = ParseBool(palySuccess);
  const std::optional<std::string> order = TakeAnswered(atAlipay_, paid.has_value());
  if (!order) return;
  if (!*paid) return tips::Notice(text::kPayFailed);
  StartRoutine(LoopPayResult(*order));
}

Routine ThirdPartySdkManager::LoopPayResult(std::string orderNum) {
  const auto isPaid = [&] { return orders_.contains(orderNum) && orders_.at(orderNum).paid; };
  protocol::RequestPayResult_C2S poll;
  poll.set_orderid(orderNum);
  for (int i = 0; i < kPolls && !isPaid(); ++i) {
    MessageProcessor::SendMessage(protocol::Enclose(poll));
    co_yield Wait::RealSeconds(kSecondsBetweenPolls);
  }
  if (isPaid()) co_return;
  if (const auto found = orders_.find(orderNum); found != orders_.end()) found->second.givenUp = true;
  tips::Notice(text::kPayFailed);
}

void ThirdPartySdkManager::GetPayResult(const protocol::Msg_S2C& msg) {
  const protocol::RequestPayResult_S2C& result = msg.requestpayresult();
  if (!result.paysuccess()) return;
  const auto found = orders_.find(result.c2s().orderid());
  if (found == orders_.end()) return engine::LogWarning("the server confirmed an order that we do not know");
  Order& order = found->second;
  const AppHooks& app = AppHooks::Current();
  // A buyer who has signed out since finds the goods at the next login.
  if (std::exchange(order.paid, true) || order.buyer != app.userId()) return;

  if (order.login == app.currentToken() && order.profilesHeard == profilesHeard_) {
    grants().gold(order.goods.gold);
  } else {
    // A login or a profile since the order may have brought the gold already.
    MessageProcessor::SendHttpMessage(protocol::REQUEST_USER_INFO_C2S);
  }
  if (order.goods.isVip) grants().membership();
  if (!order.givenUp) return tips::Notice(text::kPaySucceeded);
  // The player was told that it failed, and may be anywhere by now: say what came, and where it went.
  const std::string gold = std::to_string(order.goods.gold);
  tips::Alert(
      {Translate(order.goods.isVip ? text::kLateVipPaySucceeded : text::kLateGoldPaySucceeded, gold)});
}
