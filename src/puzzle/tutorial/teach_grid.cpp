/*
 * Turns presses and drags on a tutorial cell into marks with the step's pen. The drag is shared
 * through the step, so that a cell entered later can compare itself with the pressed one. Each
 * mark updates the step's filled cells, then the clues, and last the check for completion.
 */
#include "puzzle/tutorial/teach_grid.h"

#include "framework/audio_manager.h"
#include "puzzle/tutorial/base_teach_tip.h"
#include "ui/widgets/event_receivable.h"
#include "util/global_variable_utils.h"

REGISTER_COMPONENT(TeachGrid);

void TeachGrid::OnEnable() {
  EventReceivable::OnDown(this) += Bind(this, &TeachGrid::OnDown);
  EventReceivable::OnUp(this) += Bind(this, &TeachGrid::OnUp);
  EventReceivable::OnEnter(this) += Bind(this, &TeachGrid::OnEnter);
}

void TeachGrid::OnDisable() {
  EventReceivable::OnDown(this).Remove(this);
  EventReceivable::OnUp(this).Remove(this);
  EventReceivable::OnEnter(this).Remove(this);
}

void TeachGrid::Mark(bool fill, bool cross) {
  isFill = fill;
  isCross = cross;
  normalImg->SetActive(!isFill && !isCross);
  selectImg->SetActive(isFill);
  lockImg->SetActive(isCross);
}

void TeachGrid::OnDown() {
  if (!teachTip) return;
  teachTip->isDrag = true;
  SetState();
}

void TeachGrid::OnUp() {
  if (!teachTip) return;
  teachTip->isDrag = false;
  teachTip->curDragItems.clear();
}

void TeachGrid::OnEnter() {
  if (!teachTip || !teachTip->isDrag) return;
  const TeachGrid& pressed = *teachTip->curDragItems.front();
  // A cell that already looks like the pressed one is left alone, since SetState would toggle its
  // mark away again.
  if (isFill != pressed.isFill || isCross != pressed.isCross) SetState();
}

void TeachGrid::SetState() {
  AudioManager::Instance().PlaySound(AudioSoundConstantUtils::gameClick,
                                     GlobalVariableUtils::CommonResourcesFolderName);
  // Listed even when no pen is chosen, because OnEnter reads the front of this list during a drag.
  if (std::ranges::count(teachTip->curDragItems, Ref(this)) == 0) teachTip->curDragItems.emplace_back(this);
  const Ref<GameOption> pen = teachTip->option;
  if (!pen || (!pen->isOptionSelect && !pen->isOptionLock)) return;
  // A pen toggles its own mark and clears the other: filling a crossed cell leaves it filled only,
  // and filling it again empties it.
  Mark(pen->isOptionSelect && !isFill, pen->isOptionLock && !isCross);
  RefreshView();
}

void TeachGrid::RefreshView() {
  // Taken out first, so that a filled cell is listed only once.
  std::erase(teachTip->selectItems, Ref(this));
  if (isFill) teachTip->selectItems.emplace_back(this);
  if (teachTip->sheet) teachTip->sheet->RefreshClues();
  teachTip->CheckComplete();
}
