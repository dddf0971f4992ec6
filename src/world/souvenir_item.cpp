/*
 * Shows a souvenir as one of two images, chosen by isOwn: a click on the picture opens the
 * introduction, one on the shadow gives a hint.
 */
#include "world/souvenir_item.h"

#include "framework/common_bundles.h"
#include "framework/tips.h"
#include "text/world.h"
#include "ui/widgets/click_animation.h"
#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(SouvenirItem);

void SouvenirItem::Init() {
  OnClick(icon_->object(), Bind(this, &SouvenirItem::Introduce));
  OnClick(shandow_->object(), [] { tips::Notice(text::kSouvenirStillHidden); });
  for (const Ref<Image>& image : {icon_, shandow_}) image->SetSprite(CommonSprite("Souvenir", data->iconId));
  RefreshView();
}

// Call it again whenever isOwn changes, as nothing here watches the data.
void SouvenirItem::RefreshView() {
  icon_->object().SetActive(data->isOwn);
  icon_->Get<ClickAnimation>()->SetEnabled(data->isOwn);
  shandow_->object().SetActive(!data->isOwn);
}

void SouvenirItem::Introduce() {
  if (data->isOwn) tip->Open(*data);
}
