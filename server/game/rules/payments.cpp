// Orders for gold packs and VIP. No money moves: the desktop host's simulated dialog reports an order paid.
#include <fmt/format.h>

#include "server/game/rules.h"
#include "server/game/secrets.h"

namespace server {
namespace {

/// The client always orders VIP by this id.
constexpr int kVipSku = -1;

// VIP is tested first because it is a constant and not a row of the goods table. Goods that are
// not sold for money are refused with the same error as unknown ids. The result refers to that
// constant or to the table and is not a copy.
const Good& GoodOnSale(Call& call, int sku) {
  if (sku == kVipSku) {
    Require(!call.player().IsVip(), pb::ERROR_VIP_BUY_FINISH_LIFELONG);
    return kVip;
  }
  const Good& good = Required(FindById(call.tables().goods, sku), pb::ERROR_WALLET_SKU_ERROR);
  Require(good.type == Good::Type::Gold, pb::ERROR_WALLET_SKU_ERROR);
  return good;
}

/// The order in the form that its payment kit takes.
std::string OrderText(pb::Payment payment, const std::string& id, int price) {
  // Prices are whole units, so the decimals are fixed text: a price of 30 becomes
  // "total_amount=30.00".
  if (payment == pb::PAY_2 || payment == pb::PAY_6)
    return fmt::format("out_trade_no={}&total_amount={}.00", id, price);
  // PlaceOrder builds this text before it inserts the order, so a payment kind refused here leaves
  // no row behind.
  Require(payment == pb::PAY_1 || payment == pb::PAY_7, pb::ERROR_BUY_INIT_ORDER);
  // Doubled braces are how fmt writes a literal brace. The id and the token go in without JSON
  // escaping, which holds because RandomToken yields only hex digits.
  return fmt::format(R"({{"appid":"simulated","partnerid":"simulated","prepayid":"{}","noncestr":"{}",)"
                     R"("timestamp":"{}","package":"total_amount={}.00","sign":"simulated"}})",
                     id, RandomToken(), std::time(nullptr), price);
}

void PayResult(Call& call) {
  const auto& request = call.request.requestpayresult();
  // The player is part of the condition, so another player's order is answered just like one that
  // does not exist.
  const auto orders = call.db.Query("SELECT paid FROM orders WHERE id = ? AND player = ?",
                                    {request.orderid(), call.player().Id()});
  Require(!orders.empty(), pb::ERROR_ORDER_NULL);
  auto& reply = *call.reply.mutable_requestpayresult();
  *reply.mutable_c2s() = request;
  reply.set_paysuccess(orders[0].Bool(0));
}

void VipInfo(Call& call) {
  auto& reply = *call.reply.mutable_requestvipinfo();
  reply.set_skuid(kVipSku);
  reply.set_price(static_cast<float>(kVip.price));
  reply.set_parameter(kVip.amount);
}

void VipList(Call& call) {
  auto& reply = *call.reply.mutable_requestvipskulist();
  pb::SKU& sku = *reply.add_skulist();
  sku.set_skuid(kVipSku);
  sku.set_price(static_cast<float>(kVip.price));
  sku.set_historyprice(sku.price());
  reply.set_vipmembercount(call.db.Number("SELECT COUNT(*) FROM players WHERE vip"));
}

/// There is no store here that could vouch for a receipt.
void RejectReceipt(Call& call) {
  call.reply.mutable_requestverificationvoucher()->set_errorcode(pb::ERROR_IOS_VOUCHER_ERROR);
}

}  // namespace

// Reached from Buy in the shop for each payment other than PAY_5. The request's sku and payment
// are already in the reply by then, and this adds the id and the payment text.
void PlaceOrder(Call& call) {
  const auto& request = call.request.requestbuysku();
  const Good& good = GoodOnSale(call, request.skuid());
  auto& reply = *call.reply.mutable_requestbuysku();
  reply.set_orderid(RandomToken());
  reply.set_info(OrderText(request.payment(), reply.orderid(), good.price));
  // The amount is stored with the order, so CreditOrder gives what was offered at this moment even
  // if the goods table changes before payment.
  call.db.Change("INSERT INTO orders (id, player, sku, gold) VALUES (?, ?, ?, ?)",
                 {reply.orderid(), call.player().Id(), request.skuid(), good.amount});
}

// Returns false only for an unknown order. A repeated report of a paid order returns true but
// gives nothing more.
bool CreditOrder(Call& call, std::string_view orderId) {
  const auto orders = call.db.Query("SELECT player, sku, gold FROM orders WHERE id = ?", {orderId});
  if (orders.empty()) return false;
  // The update matches only an unpaid row, so the first report gets past this line and later ones
  // stop here.
  if (!call.db.Change("UPDATE orders SET paid = 1 WHERE id = ? AND NOT paid", {orderId})) return true;

  const bool vip = orders[0].Int(1) == kVipSku;
  // The goods belong to whoever placed the order, so the call must act as that player before Give
  // and Push.
  call.ActAs(orders[0].Long(0));
  call.player().Give({.gold = orders[0].Long(2), .vip = vip});
  if (vip) call.Push(pb::NEW_VIP_ALERT_S2C).mutable_newvipalert()->set_skuid(kVipSku);
  return true;
}

Routes PaymentRoutes() {
  return {{pb::REQUEST_PAY_RESULT_C2S, PayResult, pb::REQUEST_PAY_RESULT_S2C},
          {pb::REQUEST_VIP_INFO_C2S, VipInfo, pb::REQUEST_VIP_INFO_S2C},
          {pb::REQUEST_VIP_SKU_LIST_C2S, VipList, pb::REQUEST_VIP_SKU_LIST_S2C},
          {pb::REQUEST_VERIFICATION_VOUCHER_C2S, RejectReceipt, pb::REQUEST_VERIFICATION_VOUCHER_S2C}};
}

}  // namespace server
