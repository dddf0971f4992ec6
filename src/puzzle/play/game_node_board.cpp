#include "framework/audio_manager.h"
#include "puzzle/play/board_sizes.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/game_node.h"
#include "util/app_settings.h"
#include "util/global_variable_utils.h"
#include "util/runtime_tool.h"

namespace {

using puzzle::CheckerTipArrow;

/// A board is fitted into this box, and then zoomed by its number of cells.
constexpr Vec2 kBoardBox{900, 900};
constexpr Vec2 kBoardPosition{0, 100};
constexpr Vec2 kSpace{4, 4};
constexpr float kShownAnswerOpacity = 0.3f;
constexpr const char* kBoardSound = "Organ";

/// `corner` is a corner of the parent, in shares of it.
void PlaceInCorner(LayoutRect& rect, Vec2 corner, Vec2 size, Vec2 offset = Vec2(0)) {
  rect.SetAnchors(corner, corner);
  rect.SetPivot(corner);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(offset);
}

}  // namespace

void GameNode::InitChecker() {
  checker->object().SetActive(true);
  option->Init();
  isDrag = isPlayRocket = false;
  Clear();
  FitClueTemplates();
  Draw();
  CreateChecker();
  CreateTips();
  // A bulb stays on for the rest of its level, but a later map shows none until one of its lines changes.
  stage_ = Stage::Playing;
  RefreshView();
  checkerBoard->SetActive(!isPause);
  SlideBoardIn();
  FlyOwedRocket();
}

void GameNode::Clear() {
  checker->object().DestroyChildrenNow();
  leftTipsSize->object().DestroyChildrenNow();
  upTipsSize->object().DestroyChildrenNow();
  selectItems.clear();
  curDragItems.clear();
  tipItems.clear();
  gridItems.clear();
}

// The clues get no more room than the longest needs, which leaves the rest to the cells. Both strips are
// equally deep, so that a square map has square cells.
void GameNode::FitClueTemplates() {
  float depth = 0;
  for (const puzzle::CheckerTipData& clue : CheckerManager::Instance().CurCheckerData().tipDatas) {
    depth =
        std::max(depth, (clue.tipArrow == CheckerTipArrow::LEFT ? leftTipItem : upTipItem)->DepthFor(clue));
  }
  leftTipItem->rect().SetSize({depth, gridItem->rect().height()});
  upTipItem->rect().SetSize({gridItem->rect().width(), depth});
}

void GameNode::Draw() {
  const CheckerManager& manager = CheckerManager::Instance();
  const int width = manager.CurCheckerCol(), height = manager.CurCheckerRow();
  const Vec2 cell = gridItem->rect().size();
  const BoardSizes sizes(Vec2(width, height), cell, {leftTipItem->rect().width(), upTipItem->rect().height()},
                         kSpace);

  LayoutRect& board = checkerBoard->rect();
  board.SetSizeDelta(sizes.checkerBoard);
  board.SetAnchoredPosition(kBoardPosition);
  board.SetLocalScale(Vec3(kBoardBox / sizes.checkerBoard, 1) * manager.GetScale());
  PlaceInCorner(checker->rect(), {1, 0}, sizes.checker);
  PlaceInCorner(checkerBg->rect(), {1, 0}, sizes.checkerBg, {kSpace.x, -kSpace.y});
  PlaceInCorner(leftTipsSize->rect(), {0, 0}, sizes.leftTips);
  PlaceInCorner(upTipsSize->rect(), {1, 1}, sizes.upTips);

  checker->SetCellSize(cell);
  checker->SetSpacing(kSpace);
  checker->SetColumns(width);
  checkerBg->SetGrid(width, height, kSpace);
  leftTipsSize->SetSpacing(kSpace.y);
  upTipsSize->SetSpacing(kSpace.x);
}

void GameNode::CreateChecker() {
  AudioManager::Instance().PlaySound(kBoardSound, GlobalVariableUtils::CommonResourcesFolderName);
  const bool showsAnswer = AppSettings::Current().isShowAnswer && RuntimeTool::IsTestChannel();
  puzzle::CheckerData& map = CheckerManager::Instance().CurCheckerData();
  for (puzzle::GridItemData& record : map.gridDatas) {
    const Ref<GridItem> cell = Spawn(gridItem, checker->object());
    cell->object().SetName(record.id);
    cell->data = map.Share(record);
    cell->gameNode = this;
    cell->Init();
    if (showsAnswer && record.isPrefab) cell->Get<Image>()->SetAlpha(kShownAnswerOpacity);
    gridItems.emplace(record.id, cell);
  }
}

void GameNode::CreateTips() {
  puzzle::CheckerData& map = CheckerManager::Instance().CurCheckerData();
  for (puzzle::CheckerTipData& record : map.tipDatas) {
    const Ref<Gameing::TipItem> item = record.tipArrow == CheckerTipArrow::LEFT
                                           ? Spawn(leftTipItem, leftTipsSize->object())
                                           : Spawn(upTipItem, upTipsSize->object());
    item->object().SetName(record.id);
    item->data = map.Share(record);
    SetTip(item);
  }
}

void GameNode::SetTip(const Ref<Gameing::TipItem>& item) {
  item->SetTip();
  item->SetAutoTag();
  tipItems.emplace(item->data->id, item);
}
