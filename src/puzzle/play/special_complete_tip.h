// The end of a special level that was passed: it settles the game, and shows the gold.
#pragma once

#include "account/records/level_data.h"
#include "framework/multilingual_text.h"
#include "puzzle/play/game_node.h"
#include "puzzle/play/settlement.h"

class SpecialCompleteTip : public Component {
 public:
  // Reads the level at once, so it must not be null.
  void SetData(LevelDataPtr level);
  void RefreshView();
  void Init();
  void Open();
  // Only hides the panel. A settlement that was already sent goes on.
  void Close() { object().SetActive(false); }
  void BtnGetRewarded();

  LevelDataPtr data;
  // The id and the type are copies that SetData takes, and do not follow later changes of the
  // level.
  int levelId = 0;
  LevelType levelType = LevelType::SPECIAL;
  Ref<CommonAnimationNew> bg_anim;
  Ref<SceneObject> btn_getRewarded;
  Ref<MultilingualText> encourageText, desText, rewardedGoldText, btnGetRewardedText;
  Ref<GameNode> gameNode;

 private:
  void ReportGameSettleC2S();

  // Remembers the record it has settled, so opening the panel again for the same game sends
  // nothing.
  Settlement settlement_;

  TEMPLATE_FIELDS(SpecialCompleteTip, Component, bg_anim, btn_getRewarded, encourageText, desText,
                  rewardedGoldText, btnGetRewardedText, gameNode)
};
