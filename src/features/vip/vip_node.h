// The VIP screen: what a membership brings, and the two ways to one, money and a redeem code.
#pragma once

#include "features/redeem/input_cdkey_tip.h"
#include "features/shop/pay_tip.h"
#include "framework/node.h"
#include "ui/widgets/common_animation_new.h"

class VipNode : public Node {
 public:
  void Init() override;
  void Open() override;

 private:
  void Buy();
  void Refreshview();
  void RefreshVipView(float price, int unlockRewGold);
  void UpdateVipState(bool isVip);
  /// Whether the terms are agreed to. If not, it points the player to them.
  bool CheckAgreementStatu();
  void SetAgreeStatu();

  Ref<PayTip> payTip_;
  Ref<SceneObject> btnBuy_, overLock_, btnService_, btnCDKY_, timeAway_;
  Ref<Text> buyText_, timeAwayGoldText_;
  Ref<CommonAnimationNew> agreementCa_;
  Ref<Toggle> toggleAgree_;
  Ref<SceneObject> agreeTo_;
  Ref<InputCDKEYTip> inputCDKEYTip_;

  TEMPLATE_FIELDS(VipNode, Node, payTip_, btnBuy_, overLock_, btnService_, btnCDKY_, timeAway_, agreeTo_,
                  buyText_, timeAwayGoldText_, agreementCa_, toggleAgree_, inputCDKEYTip_)
};
