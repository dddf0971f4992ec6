/*
 * Fills a recycling list with pages of levels and keeps one marker for each page in step with it.
 * The list asks OnGetItemByIndex to fill an item, which also makes the missing markers and gives
 * page and marker the same name. That shared name is how OnPanel1ItemChagne later finds the marker
 * of the centred page.
 */
#include "world/level_scroll.h"

#include "ui/widgets/panel_scroll_rect_center.h"
#include "ui/widgets/pointer_listener.h"
#include "util/log_utils.h"
#include "world/level_items.h"
#include "world/level_manager.h"

REGISTER_COMPONENT(LevelScroll);

namespace {

constexpr float kAsideAlpha = 0.3f;
constexpr float kAsideScale = 0.5f;
constexpr float kMarkerSpeed = 5;

}  // namespace

void LevelScroll::Init() {
  const int levelCount = static_cast<int>(LevelManager::Instance().CurLevels().size());
  // Rounds up, so that a last page that is not full still counts. If a page held 6 levels, 13 of
  // them would give (13 + 5) / 6 = 3 pages.
  pageCount_ = (levelCount + LevelItems::kLevelsOnPage - 1) / LevelItems::kLevelsOnPage;
  Get<PanelScrollRectCenter>()->onItemChanged = Bind(this, &LevelScroll::OnPanel1ItemChagne);
  RefreshAllView();
}

void LevelScroll::RefreshAllView() {
  mLoopListView_->SetItems(pageCount_, Bind(this, &LevelScroll::OnGetItemByIndex));
}

void LevelScroll::OnGetItemByIndex(const Ref<SceneObject>& item, int index) {
  LogUtils::LogError(fmt::format("indexs.Count={}  pageCount={}", indexs_.size(), pageCount_), false);
  // Markers are made up to the index asked for and then kept. If index 2 is asked for first,
  // markers 0, 1 and 2 are made, each bound to its own page number.
  while (std::ssize(indexs_) <= index) {
    const int page = static_cast<int>(indexs_.size());
    OnClick(indexs_.emplace_back(Spawn(blockIndexPfb_, indexContent_))->object(),
            Bind(this, &LevelScroll::CentreOn, page));
  }
  const Ref<LevelItems> page = item->Get<LevelItems>();
  // List indices start at 0 and the keys of the areas at 1.
  page->data = LevelManager::Instance().CurBlockDatas().at(index + 1);
  page->Init(indexs_[index]);
  item->SetName(std::to_string(page->GetBlockId()));
  indexs_[index]->object().SetName(item->name());
}

void LevelScroll::CentreOn(int index) {
  // A page out of view has no item in a recycling list, so it is scrolled in first and can then be
  // centred.
  if (!mLoopListView_->ShownItem(index)) MovePanelToItemIndex(index);
  Get<PanelScrollRectCenter>()->SetCenter(mLoopListView_->ShownItem(index));
}

void LevelScroll::OnPanel1ItemChagne(const Ref<SceneObject>& go) {
  for (const Ref<BlockIndex>& marker : indexs_) {
    // Matched by name, as the item objects are used again for other pages and do not identify one.
    const bool isCentred = marker->object().name() == go->name();
    const float scale = isCentred ? 1 : kAsideScale;
    marker->SetAlpha(isCentred ? 1 : kAsideAlpha);
    marker->SetLocalScale({scale, scale, 1}, true, kMarkerSpeed);
  }
}
