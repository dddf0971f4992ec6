/*
 * Fills the popup from one souvenir's record, whose title and story are text ids that go through
 * Translate.
 */
#include "world/souvenir_introduce_tip.h"

#include "framework/common_bundles.h"
#include "framework/translate.h"

REGISTER_COMPONENT(SouvenirIntroduceTip);

void SouvenirIntroduceTip::Open(const SouvenirData& data) {
  object().SetActive(true);
  icon_->SetSprite(CommonSprite("Souvenir", data.iconId));
  title_->SetText(Translate(data.title));
  describe_->SetText(Translate(data.des));
}
