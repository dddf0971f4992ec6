// The popup that shows an achievement's reward, and claims it.
#pragma once

#include "account/records/reward_data.h"
#include "engine/prelude.h"

class AchievementItem;

class AchievementRewardedTip : public Component {
 public:
  /// Opens the popup on `data`, once `data` and `item` have been set.
  void Init();
  void RefreshView();
  /// If it is showing `claimed`, it closes and then has `item` stamped. False if it is not.
  bool CloseOnClaim(const AchievementDataPtr& claimed);

  AchievementDataPtr data;
  Ref<AchievementItem> item;

 private:
  void GetRewarded();
  /// It needs no popup: the player may have left by the time of the answer.
  static void GetRewardedResult(const AchievementDataPtr& task, bool success);
  /// When the answer to a claim is lost, the server's list tells whether it was granted.
  static void ReadClaimBack(const AchievementDataPtr& task);
  static void AnnounceClaim(const AchievementDataPtr& task);

  Ref<SceneObject> btnGetRewarded_, noComplete_, bar1_, bar2_, gold_, goldIcon_, bgAnim_;
  Ref<Image> achievementIcon_, rewardedIcon_;
  Ref<Text> titleText_, desText_, rewardedNameText_, goldText_;

  TEMPLATE_FIELDS(AchievementRewardedTip, Component, btnGetRewarded_, noComplete_, bar1_, bar2_, gold_,
                  goldIcon_, bgAnim_, achievementIcon_, rewardedIcon_, titleText_, desText_,
                  rewardedNameText_, goldText_)
};
