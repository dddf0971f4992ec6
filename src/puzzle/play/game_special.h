// The play screen of a special level: several small maps in a row, each against the clock, once a day.
#pragma once

#include "puzzle/play/game_timed.h"
#include "puzzle/play/special_complete_tip.h"
#include "puzzle/play/special_failed_tip.h"

class GameSpecial : public GameTimed {
 public:
  void Init() override;
  void Open() override;
  void GameInit() override;
  void RefreshView() override;
  void Success() override;
  void Failed() override;
  void OnDeviceBackAfterEnd() override;

  /// It has ended, one way or the other.
  bool isComplete = false;
  Ref<SpecialCompleteTip> specialCompleteTip;
  Ref<SpecialFailedTip> specialFailedTip;

 protected:
  void TimerInit() override { ResetTimer(); }

 private:
  void MapProgressInit();
  /// False if it has ended already.
  bool Finish(bool isPass);

  TEMPLATE_FIELDS(GameSpecial, GameTimed, specialCompleteTip, specialFailedTip)
};
