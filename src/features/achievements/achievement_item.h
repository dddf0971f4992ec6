// One line of the list of achievements.
#pragma once

#include "account/records/reward_data.h"
#include "features/achievements/achievement_rewarded_tip.h"
#include "ui/widgets/common_animation.h"

class AchievementItem : public Component {
 public:
  void Init();
  /// With `isPlayAnim` the stamp comes down on it, rather than being there already.
  void RefreshView(bool isPlayAnim);

  AchievementDataPtr data;

 private:
  void OpenRewardedTip();
  void PlayRewardedAnim();
  Routine Stamp();

  Ref<SceneObject> btn_getRewarded_, btnClick_, completeIcon_;
  Ref<CommonAnimation> rewardedAnim_;
  Ref<AchievementRewardedTip> rewardedTip_;
  Ref<Image> icon_, progress_;
  Ref<Text> titleText_, desText_;

  TEMPLATE_FIELDS(AchievementItem, Component, btn_getRewarded_, btnClick_, completeIcon_, rewardedAnim_,
                  rewardedTip_, icon_, progress_, titleText_, desText_)
};
