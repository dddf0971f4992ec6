// The gold store: packs of gold for real money, and the way on to the shop.
#pragma once

#include <vector>

#include "features/shop/pay_tip.h"
#include "framework/node.h"

/// The slot of one pack.
class GoldStoreItem : public Component {
 public:
  void Init();

  ShopDataPtr data;

 private:
  void Buy();

  Ref<Image> icon_;
  Ref<Text> rewardedText_, priceText_;
  Ref<SceneObject> btnBuy_;
  Ref<GoldPayTip> payTip_;

  TEMPLATE_FIELDS(GoldStoreItem, Component, icon_, rewardedText_, priceText_, btnBuy_, payTip_)
};

class GoldStoreNode : public Node {
 public:
  void Init() override;
  void Open() override;

 private:
  static void JumpShop();
  void RefreshGold(int64_t num);

  std::vector<Ref<GoldStoreItem>> items_;
  Ref<SceneObject> btnJumpShop_, goldBgRect_;
  Ref<Text> goldNumText_;

  TEMPLATE_FIELDS(GoldStoreNode, Node, items_, btnJumpShop_, goldBgRect_, goldNumText_)
};
