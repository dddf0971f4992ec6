/*
 * Sends a typed redeem code to the server and pays out what the reply names. Opening wires and
 * empties the popup, a tap sends the code and closes the window, and the static reply handler
 * works on the shared user model, so it does not need the popup to be there still.
 */
#include "features/redeem/input_cdkey_tip.h"

#include "account/user_info_model.h"
#include "features/shop/transaction.h"
#include "framework/node.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "protocol/envelope.pb.h"
#include "text/vip.h"
#include "util/parse.h"

REGISTER_COMPONENT(InputCDKEYTip);

namespace {

constexpr Color kReady = Color::Rgb(0x87C314);
constexpr Color kWaitingForCode = Color::Rgb(0x919191);

}  // namespace

void InputCDKEYTip::Open() {
  cdkInput_->onValueChanged = Bind(this, &InputCDKEYTip::RefreshBtnColor);
  OnClick(btnExchange_->object(), Bind(this, &InputCDKEYTip::Exchange));
  cdkInput_->SetText("");
  RefreshBtnColor();
  object().SetActive(true);
}

void InputCDKEYTip::RefreshBtnColor() {
  btnExchange_->SetColor(cdkInput_->text().empty() ? kWaitingForCode : kReady);
}

void InputCDKEYTip::Exchange() {
  if (secondary_->isClosing()) return;
  // A code of blanks alone, such as three spaces, stops here with a notice.
  if (Trim(cdkInput_->text()).empty()) return tips::Notice(text::kEnterRedeemCode);
  protocol::RequestCdk_C2S body;
  body.set_cdkcode(cdkInput_->text());
  // If Send reports false, the window stays open with the typed code still in it.
  if (transaction::Send(Request(body).OnReply(&InputCDKEYTip::Grant))) secondary_->Close();
}

void InputCDKEYTip::Grant(const protocol::Msg_S2C& msg) {
  const protocol::RequestCdk_S2C& gift = msg.requestcdk();
  if (!gift.has_cdktype()) return;
  if (gift.cdktype() == protocol::VIP) {
    tips::Alert({Translate(text::kRedeemedVip, gift.cdkvalue())});
    UserInfoModel::Instance().RefreshVIP(true);
    // Membership comes with the gold that the VIP screen promises, which the reply leaves unsaid.
    return transaction::ReadHoldingsBack();
  }
  const std::optional<int64_t> gold = ParseNumber<int64_t>(gift.cdkvalue());
  // The value comes as text: "500" adds 500 gold, while one that does not parse is rejected before
  // the alert and the change of balance.
  if (!gold) return transaction::RejectReply("The gold of a redeem code", gift.cdkvalue());
  tips::Alert({Translate(text::kRedeemedGold, gift.cdkvalue())});
  UserInfoModel::Instance().AddGoldNum(*gold, true);
}
