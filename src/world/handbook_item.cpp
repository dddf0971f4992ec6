/*
 * Fills a card or tile from `data`, which must be set first, and makes it visible.
 */
#include "world/handbook_item.h"

#include "framework/common_bundles.h"

REGISTER_COMPONENT(HandbookItem);

void HandbookItem::RefreshView() {
  object().SetActive(true);
  icon_->SetSprite(CommonSprite("Handbook_Hd", data->hdId));
  title_->SetText(data->title);
  levetText_->SetText(data->levelName);
  if (des_) des_->SetText(data->des);
}
