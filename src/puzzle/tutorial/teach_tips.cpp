/*
 * Defines how the kinds of tutorial step start, when their tasks are done and how they hand over
 * to the next. Marks on the cells lead to CheckComplete, which a guided step answers by hiding its
 * hands and moving on. A cheered step locks its cells and plays an animation first, whose end
 * action is TipEnd.
 */
#include "puzzle/tutorial/teach_tips.h"

#include "puzzle/tutorial/game_teach.h"

REGISTER_COMPONENT(Teach1Tip0);
REGISTER_COMPONENT(Teach1Tip1);
REGISTER_COMPONENT(Teach1Tip2);
REGISTER_COMPONENT(Teach1Tip3);
REGISTER_COMPONENT(Teach1Tip8);
REGISTER_COMPONENT(Teach3Tip4);
REGISTER_COMPONENT(Teach3Tip9);
REGISTER_COMPONENT(Teach3Tip10);
REGISTER_COMPONENT(Teach3Tip11);
REGISTER_COMPONENT(Teach4Tip4);
REGISTER_COMPONENT(Teach4Tip6);

void GuidedTeachTip::TipStart() {
  ShowPens(true);
  Show(fingerClickAnim, !isJumpClick);
  Show(fingerHoiverAnim, isJumpClick);
  if (!isJumpClick || !option) return;
  // With the first hand skipped, the player is not led to a pen, so the step presses it for them.
  if (isJumpOptionLock) option->Btn_OptionLock();
  if (isJumpOptionSelect) option->Btn_OptionSelect();
}

void GuidedTeachTip::PointAtCells() const {
  Show(fingerClickAnim, false);
  Show(fingerHoiverAnim, true);
}

void GuidedTeachTip::HideGuides() const {
  ShowPens(false);
  Show(fingerClickAnim, false);
  Show(fingerHoiverAnim, false);
}

void Teach1Tip2::CheckComplete() {
  if (!AreAllFilled()) return;
  HideGuides();
  TipEnd();
}

void Teach1Tip8::CheckComplete() {
  if (!std::ranges::all_of(grids, [](const Ref<TeachGrid>& grid) { return grid->isCross; })) return;
  HideGuides();
  LockCells();
  gameTeach->NextTip();
}

void CheeredTeachTip::TipStart() {
  isDone_ = false;
  ShowPens(true);
  successAnim->object().SetActive(false);
}

void CheeredTeachTip::CheckComplete() {
  if (isDone_ || !IsDone()) return;
  // Set before cheering, so that further checks cannot start the animation again until TipStart
  // clears it.
  isDone_ = true;
  Cheer();
}

void CheeredTeachTip::Cheer() {
  LockCells();
  ShowPens(false);
  Show(tips, false);
  successAnim->object().SetActive(true);
  successAnim->lastEndAction = Bind(this, &CheeredTeachTip::TipEnd);
  successAnim->PlayAll();
}

void CheeredTeachTip::TipEnd() {
  // The action is bound to this step, so it is taken off before the tutorial moves on.
  successAnim->lastEndAction = nullptr;
  gameTeach->NextTip();
}

void Teach3Tip4::TipStart() {
  ShowFingers(true, false);
  CheeredTeachTip::TipStart();
}

void Teach3Tip4::Cheer() {
  ShowFingers(false, false);
  CheeredTeachTip::Cheer();
}

void Teach3Tip4::ShowFingers(bool atPen, bool atCells) const {
  Show(fingerClickAnim1, atPen);
  Show(fingerClickAnim2, atCells);
}

void UnaidedTeachTip::TipInit() {
  CheeredTeachTip::TipInit();
  if (option) option->Init();
}

bool Teach3Tip9::IsDone() const {
  return std::ranges::all_of(grids, [this](const Ref<TeachGrid>& grid) {
    // Of five cells, the middle three must be filled and the two ends must not be. A cross at an
    // end is allowed but not needed.
    return grid->isFill == (grid != grids.front() && grid != grids.back());
  });
}

void Teach3Tip11::TipStart() {
  gameTeach->GameInit();
  CheeredTeachTip::TipStart();
}

void Teach4Tip4::CheckComplete() {
  const TeachGrid &first = *grids.front(), &last = *grids.back();
  // The hint goes once the second cell is filled or both ends carry the same mark; marking one end
  // is not enough. There must be at least two cells.
  Show(tips, !grids.at(1)->isFill && !(first.isFill && last.isFill) && !(first.isCross && last.isCross));
  Teach3Tip9::CheckComplete();
}

void Teach4Tip6::TipStart() {
  UnaidedTeachTip::TipStart();
  RefreshHint();
}

void Teach4Tip6::CheckComplete() {
  // Refreshed before the check, because Cheer hides the hint, and a refresh after it would show it
  // again over a filled first cell.
  RefreshHint();
  UnaidedTeachTip::CheckComplete();
}

void Teach4Tip6::RefreshHint() const {
  Show(tips, !grids.empty() && (grids.front()->isFill || grids.front()->isCross));
}
