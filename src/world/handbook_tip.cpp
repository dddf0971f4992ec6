/*
 * Fills a carousel and a grid with the same pictures and switches between them. Open rebuilds both
 * from `datas`, which the level screen must set beforehand, then centres one card. A tap on a tile
 * leads back to the carousel at that picture. Cards are found by object name, which is the
 * picture's id as text.
 */
#include "world/handbook_tip.h"

#include "features/share/share_node.h"
#include "framework/red_manager.h"
#include "text/common.h"
#include "ui/widgets/pointer_listener.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"
#include "world/level_manager.h"

REGISTER_COMPONENT(HandbookTip);

namespace {

constexpr const char* kPageName = "hbt";
constexpr float kCarouselScale = 0.7f;
constexpr float kCentredCardScale = 1.5f;
constexpr float kSideCardScale = 1.2f;
constexpr float kSideCardAlpha = 0.3f;

Ref<HandbookItem> Show(const HandbookDataPtr& picture, const Ref<HandbookItem>& model,
                       const Ref<SceneObject>& parent) {
  const Ref<HandbookItem> item = Spawn(model, parent);
  item->object().SetName(std::to_string(picture->id));
  item->data = picture;
  item->RefreshView();
  return item;
}

}  // namespace

void HandbookTip::Open(bool isGoIndex) {
  const LevelManager& levels = LevelManager::Instance();
  RuntimeTool::ReportEnterCountry(kPageName, fmt::underlying(levels.curCountry));
  RedManager::Instance().SetRed(RedManager::GetCountryRed(levels.curCountry).UnLockHandbook, false);
  BindControls();
  rectChildCenter_->rect().SetLocalScale({kCarouselScale, kCarouselScale, 1});
  // Both lists are emptied first, or a second opening would add every picture again, with two
  // cards of the same name.
  content1_->DestroyChildrenNow();
  content2_->DestroyChildrenNow();
  for (const HandbookDataPtr& picture : datas) AddPicture(picture);
  Enter();

  if (isGoIndex) LogUtils::LogError(fmt::format("定位图鉴：levelId={}", levels.curClickData->levelId), false);
  // Comes after the loop because the card must exist to be centred. Without `isGoIndex`, `datas`
  // must not be empty, as its first entry is read.
  SetPanel1Center(isGoIndex ? levels.curClickData->levelId : datas.front()->id);
}

void HandbookTip::BindControls() {
  OnClick(btnBack_, Bind(this, &HandbookTip::Close));
  OnClick(btn_share_, &HandbookTip::Share);
  OnClick(btnPanel1_, Bind(this, &HandbookTip::ChangeView, View::Grid));
  OnClick(btnPanel2_, Bind(this, &HandbookTip::ChangeView, View::Carousel));
  rectChildCenter_->onItemChanged = &HandbookTip::OnPanel1ItemChagne;
}

void HandbookTip::AddPicture(const HandbookDataPtr& picture) {
  LayoutRect& card = Show(picture, cardPfb_, content1_)->rect();
  // Each card is as wide as the carousel itself, whatever the width of the prefab.
  card.SetSize({rectChildCenter_->rect().width(), card.height()});
  OnClick(Show(picture, tilePfb_, content2_)->object(),
          Bind(this, &HandbookTip::SetPanel1Center, picture->id));
}

// Each switch button is visible only in the view that it leaves: btnPanel1_ shows in the carousel
// and opens the grid. Sharing is offered in the carousel alone.
void HandbookTip::ChangeView(View view) {
  for (const Ref<SceneObject>& part : {panel1_, btnPanel1_, btn_share_})
    part->SetActive(view == View::Carousel);
  for (const Ref<SceneObject>& part : {panel2_, btnPanel2_}) part->SetActive(view == View::Grid);
}

void HandbookTip::SetPanel1Center(int levelId) {
  ChangeView(View::Carousel);
  rectChildCenter_->SetCenter(std::to_string(levelId));
}

void HandbookTip::OnPanel1ItemChagne(const Ref<SceneObject>& go, float scaleSpaceToCenter) {
  // A distance of 0 gives scale 1.5 and alpha 1; 0.2 gives 1.3 and 0.8; 0.5 gives 1.2 and 0.5. The
  // scale stops shrinking at 0.3, the fading at 0.7.
  const float scale = std::max(kSideCardScale, kCentredCardScale - scaleSpaceToCenter);
  go->rect().SetLocalScale({scale, scale, 1});
  go->Get<CanvasGroup>()->SetAlpha(std::max(kSideCardAlpha, 1 - scaleSpaceToCenter));
}

void HandbookTip::Share() { ShareNode::RecommendToFriend(); }
