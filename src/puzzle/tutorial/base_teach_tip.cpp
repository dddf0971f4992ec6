/*
 * Gives a tutorial step its common start and end. `TipInit` ties the cells and pen buttons to the
 * step; `TipEnd` unties the cells and hands control back to the screen.
 */
#include "puzzle/tutorial/base_teach_tip.h"

#include "puzzle/tutorial/game_teach.h"
#include "ui/widgets/event_receivable.h"

void BaseTeachTip::TipInit() {
  // Has to come before the loop, which wires whatever `grids` holds by then.
  if (sheet) grids = sheet->Create();
  selectItems.clear();
  for (const Ref<TeachGrid>& grid : grids) {
    grid->teachTip = this;
    grid->Init();
  }
  if (option) {
    option->Init();
    option->Normal();
  }
  if (btnOptionSelect) EventReceivable::OnClick(btnOptionSelect) = Bind(this, &BaseTeachTip::ClickOptionFill);
  if (btnOptionLock) EventReceivable::OnClick(btnOptionLock) = Bind(this, &BaseTeachTip::ClickOptionLock);
  Show(tips, true);
}

void BaseTeachTip::TipEnd() {
  Show(tips, false);
  LockCells();
  // Either moves on at once or shows the button whose press calls the same `NextTip`.
  gameTeach->isAutoNext ? gameTeach->NextTip() : gameTeach->btnNext->SetActive(true);
}

void BaseTeachTip::Show(const Ref<SceneObject>& object, bool isShown) {
  if (object) object->SetActive(isShown);
}

void BaseTeachTip::ShowPens(bool isShown) const {
  if (option) option->object().SetActive(isShown);
}

void BaseTeachTip::LockCells() {
  for (const Ref<TeachGrid>& grid : grids) grid->teachTip = nullptr;
}

// Also true for a step without cells.
bool BaseTeachTip::AreAllFilled() const {
  return std::ranges::all_of(grids, [](const Ref<TeachGrid>& grid) { return grid->isFill; });
}
