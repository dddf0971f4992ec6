// The achievements, under five headings: those of every day, and those of each country.
#pragma once

#include <map>
#include <string>

#include "features/achievements/achievement_item.h"
#include "framework/node.h"

class AchievementNode : public Node {
 public:
  void Init() override;
  void Open() override;

  void RequestAchievementListC2S();
  /// Puts the server's list into the records, whether or not a screen shows them.
  static void RequestAchievementsListS2C(const protocol::Msg_S2C& msg);
  /// Shows the records as they are now.
  void RefreshItems();
  /// Stamps the achievement whose reward the server has just given.
  void ShowClaim(const AchievementDataPtr& task);

 private:
  Ref<SceneObject> ContentOf(AchievementType type) const;

  Ref<SceneObject> dailyContent_, moxigeContent_, aijiContent_, yinduContent_, xilaContent_;
  Ref<AchievementItem> item_;
  Ref<AchievementRewardedTip> rewardedTip_;
  std::map<std::string, Ref<AchievementItem>> items_;

  TEMPLATE_FIELDS(AchievementNode, Node, dailyContent_, moxigeContent_, aijiContent_, yinduContent_,
                  xilaContent_, item_, rewardedTip_)
};
