// The play screen of a normal level: the quicker its picture is solved, the more stars it earns.
#pragma once

#include "puzzle/play/game_complete_tip.h"
#include "puzzle/play/game_star_timer.h"
#include "puzzle/play/game_timed.h"

class GameNormal : public GameTimed {
 public:
  void Init() override;
  void Open() override;
  void EnterAnimationEndAction() override;
  void GameInit() override;
  void RefreshView() override;
  void OnPauseOrContintue(bool pause) override;
  void Success() override;
  void EnterNextLevel() override;
  void OnDeviceBackAfterEnd() override;
  /// The player's first rocket is free.
  void GuideBtnRocket();

  Ref<GameStarTimer> starTimer;
  Ref<SceneObject> rocketGuide, guide_btn_rocket;
  Ref<GameCompleteTip> completeTip;
  /// The picture in its colours, which takes the place of the solved cells.
  Ref<Image> pixAnim;
  Ref<CommonAnimationNew> successImgAnim;

 protected:
  void TimerInit() override;

  TEMPLATE_FIELDS(GameNormal, GameTimed, starTimer, rocketGuide, guide_btn_rocket, completeTip, pixAnim,
                  successImgAnim)
};
