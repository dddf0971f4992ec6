// The end of a tutorial: it settles the level, and offers the next one or the way back.
#pragma once

#include "puzzle/play/settlement.h"
#include "ui/widgets/switch_animation.h"

class GameTeach;

class BaseTeachComplete : public Component {
 public:
  /// Opens it.
  virtual void Init();
  virtual void Leave();

  OptionalRef<SceneObject> btnLeave, btnNext;
  Ref<UISwitchAnimation> anim;
  bool isOpenning = false;

 protected:
  /// Reports that tutorial as passed, under that page's name.
  void ReportPassed(const char* page, int levelId) const;

 private:
  Ref<GameTeach> screen() const;
  void Next();
  void Exit(Action then);

  Settlement settlement_;
  bool isLeaving_ = false;

  TEMPLATE_FIELDS(BaseTeachComplete, Component, btnLeave, btnNext, anim)
};
