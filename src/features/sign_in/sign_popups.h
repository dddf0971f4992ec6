// The popups of the sign-in screen: a day's reward, the week's bonus, and the fact that follows either.
#pragma once

#include "account/records/reward_data.h"
#include "framework/secondary_window.h"

/// A random text from the handbook.
class DailyKnowledge : public Component {
 public:
  /// Stays shut when the handbook is empty.
  void Open();
  void Hide() { object().SetActive(false); }

 private:
  void Share();

  Ref<Text> titleText_, desText_;
  Ref<SceneObject> btn_share_;

  TEMPLATE_FIELDS(DailyKnowledge, Component, titleText_, desText_, btn_share_)
};

class SignRewardedTip : public SecondaryWindow {
 public:
  void Open();
  void Hide() { object().SetActive(false); }

  SignDataPtr data;

 private:
  void RefreshView();
  void RefreshCommonet();
  void RefreshCheckView();
  void RefreshGetRwdView();

  Ref<Text> titleText_, rewardedTypeText_, rewardedDesText_;
  Ref<Image> icon_;
  Ref<SceneObject> iconGold_, iconAutoTag_, iconRocket_;
  Ref<DailyKnowledge> dailyKnowledgeTip_;

  TEMPLATE_FIELDS(SignRewardedTip, SecondaryWindow, titleText_, rewardedTypeText_, rewardedDesText_, icon_,
                  iconGold_, iconAutoTag_, iconRocket_, dailyKnowledgeTip_)
};

/// The server gives no bonus for a full week, so nothing opens this.
class SignSevenRewarded : public Component {
 public:
  void Open();
  void Close();
  void Hide() { object().SetActive(false); }

 private:
  int rewardedGold_ = 0;
  Ref<SceneObject> btn_getRewarded_;
  Ref<Text> goldText_;
  Ref<DailyKnowledge> dailyKnowledgeTip_;

  TEMPLATE_FIELDS(SignSevenRewarded, Component, rewardedGold_, btn_getRewarded_, goldText_,
                  dailyKnowledgeTip_)
};
