#include "world/unlock_block_tip.h"

#include "framework/node.h"
#include "framework/translate.h"
#include "text/world.h"

REGISTER_COMPONENT(UnlockBlockTip);

void UnlockBlockTip::Open() {
  object().SetActive(true);
  desText_->SetText(Translate(text::kAreaPrice, items->GetUnlockBlockGold()));
}
