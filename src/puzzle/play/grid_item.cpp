/*
 * Turns pointer events into strokes of the selected pen on one cell. A press starts a drag, cells
 * entered during it may get a stroke too, and the release ends it and has the board checked. The
 * cells share the drag flag, the list of dragged cells and the list of filled ones through the
 * game node. A stroke changes the data first, and RefreshView then brings the list, the look, the
 * sound and the answer check in line with it.
 */
#include "puzzle/play/grid_item.h"

#include "framework/audio_manager.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/game_node.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(GridItem);

namespace {

constexpr int kPressedPose = 0;
constexpr int kReleasedPose = 1;

void AddOnce(GridItemList& cells, const Ref<GridItem>& cell) {
  if (std::ranges::find(cells, cell) == cells.end()) cells.push_back(cell);
}

}  // namespace

// What a plain listener takes, so that a cell passes nothing on to the board beneath it.
GridItem::GridItem()
    : PointerHandler({PointerAction::Enter, PointerAction::Exit, PointerAction::Down, PointerAction::Up,
                      PointerAction::Click}) {}

void GridItem::Init() {
  ShowMark();
  PlayUpAnim();
  TakePen();
}

void GridItem::OnPointerDown(const PointerEvent& event) {
  if (!gameNode->IsBoardInPlay()) return;
  // Set before the stroke, since OnClick checks for completion at once when no drag is on. During
  // a drag that check waits for the release.
  gameNode->isDrag = true;
  OnClick();
}

void GridItem::OnPointerEnter(const PointerEvent& event) {
  if (!gameNode->isDrag) return;
  if (!gameNode->curDragItems.empty()) {
    const puzzle::GridItemData& pressed = *gameNode->curDragItems.front()->data;
    // If the press has just filled the first cell, an entered cell that is already filled is left
    // alone, while an empty one gets a stroke.
    if (data->isFill == pressed.isFill && data->isCross == pressed.isCross) return;
  }
  OnClick();
}

void GridItem::OnPointerUp(const PointerEvent& event) {
  gameNode->isDrag = false;
  gameNode->OnDragUp();
  gameNode->CheckComplete();
}

void GridItem::OnClick() {
  if (!gameNode->IsBoardInPlay()) return;
  TakePen();
  data->isClick = true;
  AddOnce(gameNode->curDragItems, this);
  // The pose below needs `anim`, which is unset until the look exists.
  MakeLook();
  anim->PlayScale(kPressedPose);
  SetState();
  if (!gameNode->isDrag) gameNode->CheckComplete();
}

void GridItem::SimulationClick(OptionType type) {
  LogUtils::LogError(fmt::format("填充格子 OptionType={}", type == OptionType::FILL ? "FILL" : "CROSS"),
                     false);
  optionType = type;
  OnClick();
  StartRoutine(WaitUpAnim());
}

void GridItem::RefreshSetState() {
  RefreshView();
  StartRoutine(WaitUpAnim());
}

void GridItem::ClearState() {
  // Taken out of the drag too, so that a cleared cell no longer counts as the pressed one that
  // others are compared with.
  std::erase(gameNode->curDragItems, Ref(this));
  RefreshSetState();
}

// A cell without its look shows nothing that a pose would move.
void GridItem::PlayUpAnim() {
  if (anim) anim->PlayScale(kReleasedPose);
}

void GridItem::TakePen() {
  optionType = gameNode->option->isOptionSelect ? OptionType::FILL : OptionType::CROSS;
}

void GridItem::SetState() {
  optionType == OptionType::FILL ? data->ToggleFill() : data->ToggleCross();
  RefreshView();
}

void GridItem::MakeLook() {
  // `anim` also tells whether the look has been made, so a cell gets one copy at most.
  if (anim) return;
  const Ref<SceneObject> copy = Instantiate(*look, lookIn);
  copy->SetActive(true);
  anim = copy->Get<CommonAnimationNew>();
  selectImg = copy->Find("selectImg");
  lockImg = copy->Find("lockImg");
}

void GridItem::ShowMark() {
  // An unmarked cell without a look stays without one. One that has a look goes on, so that marks
  // since removed are hidden.
  if (!anim && !data->isFill && !data->isCross) return;
  MakeLook();
  selectImg->SetActive(data->isFill);
  lockImg->SetActive(data->isCross);
}

void GridItem::RefreshView() {
  if (data->isFill) {
    AddOnce(gameNode->selectItems, this);
  } else {
    std::erase(gameNode->selectItems, Ref(this));
  }
  ShowMark();
  // A cell that has just been emptied plays neither sound, but its answer is still checked.
  if (data->isFill) AudioManager::Instance().PlayEffect(AudioSoundConstantUtils::gameClick);
  if (data->isCross) AudioManager::Instance().PlayEffect(AudioSoundConstantUtils::redErrorClick);
  CheckerManager::Instance().CheckAnswer(*data);
}

Routine GridItem::WaitUpAnim() {
  co_yield Wait::EndOfFrame();
  PlayUpAnim();
}
