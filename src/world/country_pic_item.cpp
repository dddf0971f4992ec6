/*
 * Draws one picture of the chooser and decides what a tap on it does: an owned picture goes to
 * ChangePicTip, another leads to an offer to visit the shop. The chooser sets `data` and
 * `changePicTip` before it calls Init and RefreshView.
 */
#include "world/country_pic_item.h"

#include "framework/common_bundles.h"
#include "framework/tips.h"
#include "text/hub.h"
#include "ui/widgets/click_animation.h"
#include "ui/widgets/pointer_listener.h"
#include "world/change_pic_tip.h"
#include "world/shop_tab.h"

REGISTER_COMPONENT(CountryPicItem);

namespace {

constexpr float kSilhouetteAlpha = 0.3f;

}  // namespace

void CountryPicItem::Init() {
  pic_->Get<ClickAnimation>()->SetEnabled(data->isOwn);
  OnClick(pic_->object(), Bind(this, &CountryPicItem::Choose));
  object().SetName(data->id);
}

void CountryPicItem::RefreshView() {
  pic_->SetSprite(CommonSprite("Pic", data->iconId));
  // White leaves the sprite's colours as they are, while black blots them out and keeps only the
  // shape, faintly.
  pic_->SetColor(data->isOwn ? Color::White() : Color::Black().WithAlpha(kSilhouetteAlpha));
  padlock_->SetActive(!data->isOwn);
  select_->SetActive(data->isSelect);
}

void CountryPicItem::Choose() {
  if (data->isOwn) return changePicTip->ChangePic(data);
  tips::Ask({.text = text::kPictureInShopQuestion, .onConfirm = Bind(this, &CountryPicItem::GoToShop)});
}

void CountryPicItem::GoToShop() {
  OpenShopAt(ShopTab::Pictures, data->countryId);
  changePicTip->OnClose();
}
