/*
 * Offers two payment buttons that lead to one path: Choose closes the tip and calls the virtual
 * Order, which decides what is bought. The base class orders the membership; the derived one
 * orders the gold pack in its record, which must be set before Open.
 */
#include "features/shop/pay_tip.h"

#include "features/shop/goods.h"
#include "features/shop/pay_manager.h"
#include "framework/translate.h"
#include "protocol/envelope.pb.h"
#include "text/shop.h"
#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(PayTip);
REGISTER_COMPONENT(GoldPayTip);

namespace {

constexpr const char* kVipSku = "-1";

}  // namespace

void PayTip::Open() {
  OnClick(btn_aliPay_, Bind(this, &PayTip::Choose, protocol::PAY_2));
  OnClick(btn_wechatPay_, Bind(this, &PayTip::Choose, protocol::PAY_1));
  object().SetActive(true);
}

void PayTip::Choose(protocol::Payment payment) {
  Hide();
  Order(payment);
}

void PayTip::Order(protocol::Payment payment) const {
  // The reward is 0 here because PayManager takes the membership's gold from the global data.
  PayManager::Pay(PayManager::BuyItemType::VIP, kVipSku, 0, payment, true);
}

void GoldPayTip::Open() {
  // The base binds the buttons, whose Choose reaches this class's Order through the virtual call.
  PayTip::Open();
  picture_->SetSprite(goods::SpriteOf(*data));
  summary_->SetText(Translate(text::kGoldPackSummary, data->useNum, Translate(text::kCurrency), data->price));
}

void GoldPayTip::Order(protocol::Payment payment) const {
  PayManager::Pay(PayManager::BuyItemType::GOLD, data->id, data->useNum, payment, false);
}
