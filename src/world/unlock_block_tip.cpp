/*
 * Shows the price that items quotes and, on a click, sends the unlock request that items builds;
 * items must be set before Open.
 */
#include "world/unlock_block_tip.h"

#include "framework/node.h"
#include "framework/translate.h"
#include "net/request.h"
#include "protocol/envelope.pb.h"
#include "text/world.h"

REGISTER_COMPONENT(UnlockBlockTip);

void UnlockBlockTip::Open() {
  object().SetActive(true);
  desText_->SetText(Translate(text::kAreaPrice, items->GetUnlockBlockGold()));
}

void UnlockBlockTip::RequestUnlockBlockC2S() {
  Request(items->UnlockRequest()).OnReply(Bind(this, &UnlockBlockTip::RequestUnlockBlockS2C)).Send();
}
