// What the normal and the special screen share: they run against a clock, so whatever asks the player a
// question pauses them.
#pragma once

#include "framework/multilingual_text.h"
#include "puzzle/play/game_node.h"

class GameTimed : public GameNode {
 public:
  void Init() override;
  void EnterAnimationEndAction() override;
  void GameInit() override;
  void Btn_Pause();

  void OnUseAutoTag() override { Pause(); }
  void OnUseRocket() override { Pause(); }
  void RequestUsAutoTag() override;
  void RequestUseRocket() override;
  void UseAutoTagCancle() override { Continue(); }
  void UseRocketCancle() override { Continue(); }

  Ref<SceneObject> btn_pause;
  Ref<MultilingualText> countryLevelText;

 protected:
  /// Starts the level's own clock.
  virtual void TimerInit() = 0;

 private:
  Routine WaitFunc(Action action);

  RoutineHandle starting_;

  TEMPLATE_FIELDS(GameTimed, GameNode, btn_pause, countryLevelText)
};
