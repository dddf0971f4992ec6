// The daily sign-in: a week of rewards, one for each day on which the player comes by.
#pragma once

#include <string>
#include <vector>

#include "features/sign_in/sign_item.h"
#include "features/sign_in/sign_popups.h"
#include "framework/node.h"

class SignNode : public Node {
 public:
  void Init() override;
  void Open() override;
  void Close(bool isActiveClose = true) override;

  void RequestSignRecodeC2S();
  void OpenRewardedTip(const SignDataPtr& data);
  /// Grants the day's reward, and shows it if the screen is open.
  static void SignSuccess(const SignDataPtr& data);

 private:
  static void RequestSignRecodeS2C(const std::string& today, const protocol::Msg_S2C& msg);
  void RefreshDays();
  void RefreshSevenView();
  void RefreshGold(int64_t num);

  /// The device's date when the screen was made.
  std::string serverToday_;

  std::vector<Ref<SignItem>> items_;
  Ref<SignRewardedTip> signRewardedTip_;
  Ref<DailyKnowledge> dailyKnowledge_;
  Ref<SignSevenRewarded> signSevenRewarded_;
  std::vector<Ref<SceneObject>> signSevenIconList_;
  Ref<Text> goldText_;
  Ref<SceneObject> goldBgRect_;

  TEMPLATE_FIELDS(SignNode, Node, items_, signRewardedTip_, dailyKnowledge_, signSevenRewarded_,
                  signSevenIconList_, goldText_, goldBgRect_)
};
