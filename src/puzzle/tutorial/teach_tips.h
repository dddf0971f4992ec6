// The kinds of step that tutorials are made of. Each is named after the place where it first appeared, and
// any tutorial may use it.
#pragma once

#include "puzzle/tutorial/base_teach_tip.h"
#include "ui/widgets/common_animation_new.h"

/// Something to read, with a button that goes on.
class Teach1Tip0 : public BaseTeachTip {
 public:
  void TipStart() override { Show(btnNext, true); }

  OptionalRef<SceneObject> btnNext;

  TEMPLATE_FIELDS(Teach1Tip0, BaseTeachTip, btnNext)
};

/// Something to read, which ends at once.
class Teach1Tip1 : public BaseTeachTip {
 public:
  void TipStart() override { TipEnd(); }

  TEMPLATE_FIELDS(Teach1Tip1, BaseTeachTip)
};

/// A step in which one hand points at a pen, and then another at the cells.
class GuidedTeachTip : public BaseTeachTip {
 public:
  void TipStart() override;

  /// Skips the first hand. The other two then say which pen is ready.
  bool isJumpClick = false, isJumpOptionSelect = false, isJumpOptionLock = false;
  OptionalRef<SceneObject> fingerClickAnim, fingerHoiverAnim;

 protected:
  void PointAtCells() const;
  void HideGuides() const;

  TEMPLATE_FIELDS(GuidedTeachTip, BaseTeachTip, isJumpClick, isJumpOptionSelect, isJumpOptionLock,
                  fingerClickAnim, fingerHoiverAnim)
};

/// Fill every cell.
class Teach1Tip2 : public GuidedTeachTip {
 public:
  void ClickOptionFill() override { PointAtCells(); }
  void CheckComplete() override;

  TEMPLATE_FIELDS(Teach1Tip2, GuidedTeachTip)
};

class Teach1Tip3 : public Teach1Tip2 {
  TEMPLATE_FIELDS(Teach1Tip3, Teach1Tip2)
};

/// Cross every cell. It goes on without a button.
class Teach1Tip8 : public GuidedTeachTip {
 public:
  void ClickOptionLock() override { PointAtCells(); }
  void CheckComplete() override;

  TEMPLATE_FIELDS(Teach1Tip8, GuidedTeachTip)
};

/// A task that is cheered when it is done, and then goes on by itself.
class CheeredTeachTip : public BaseTeachTip {
 public:
  void TipStart() override;
  void CheckComplete() override;
  void TipEnd() override;

  Ref<CommonAnimationNew> successAnim;

 protected:
  virtual bool IsDone() const = 0;
  virtual void Cheer();

 private:
  bool isDone_ = false;

  TEMPLATE_FIELDS(CheeredTeachTip, BaseTeachTip, successAnim)
};

/// Pick the fill pen, and fill every cell.
class Teach3Tip4 : public CheeredTeachTip {
 public:
  void TipStart() override;
  void ClickOptionFill() override { ShowFingers(false, true); }

  OptionalRef<SceneObject> fingerClickAnim1, fingerClickAnim2;

 protected:
  bool IsDone() const override { return AreAllFilled(); }
  void Cheer() override;

 private:
  void ShowFingers(bool atPen, bool atCells) const;

  TEMPLATE_FIELDS(Teach3Tip4, CheeredTeachTip, fingerClickAnim1, fingerClickAnim2)
};

/// A task without hands, which starts with the fill pen.
class UnaidedTeachTip : public CheeredTeachTip {
 public:
  void TipInit() override;

  TEMPLATE_FIELDS(UnaidedTeachTip, CheeredTeachTip)
};

/// Fill all but the first and the last cell.
class Teach3Tip9 : public UnaidedTeachTip {
 protected:
  bool IsDone() const override;

  TEMPLATE_FIELDS(Teach3Tip9, UnaidedTeachTip)
};

/// Cross the first cell, and fill the last.
class Teach3Tip10 : public UnaidedTeachTip {
 protected:
  bool IsDone() const override { return grids.front()->isCross && grids.back()->isFill; }

  TEMPLATE_FIELDS(Teach3Tip10, UnaidedTeachTip)
};

/// Solve the level's map on a real board, which checks the step only once that is done.
class Teach3Tip11 : public CheeredTeachTip {
 public:
  void TipStart() override;

 protected:
  bool IsDone() const override { return true; }

  TEMPLATE_FIELDS(Teach3Tip11, CheeredTeachTip)
};

/// As `Teach3Tip9`, with a hint until the player has made a start.
class Teach4Tip4 : public Teach3Tip9 {
 public:
  void CheckComplete() override;

  TEMPLATE_FIELDS(Teach4Tip4, Teach3Tip9)
};

/// Fill every cell, with a hint once the first is marked.
class Teach4Tip6 : public UnaidedTeachTip {
 public:
  void TipStart() override;
  void CheckComplete() override;

 protected:
  bool IsDone() const override { return AreAllFilled(); }

 private:
  void RefreshHint() const;

  TEMPLATE_FIELDS(Teach4Tip6, UnaidedTeachTip)
};
