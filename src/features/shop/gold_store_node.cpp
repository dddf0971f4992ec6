/*
 * Fills a fixed row of slots with the gold packs on sale each time the store opens, and keeps the
 * balance label in step with the player's gold. A slot hands its pack to the payment tip, which
 * takes over from there; the slots and the tip work on the same record.
 */
#include "features/shop/gold_store_node.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "features/shop/goods.h"
#include "features/shop/shop_node.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "text/shop.h"
#include "world/gold_label.h"

REGISTER_COMPONENT(GoldStoreItem);
REGISTER_COMPONENT(GoldStoreNode);

void GoldStoreItem::Init() {
  OnClick(btnBuy_, Bind(this, &GoldStoreItem::Buy));
  icon_->SetSprite(goods::SpriteOf(*data));
  rewardedText_->SetText(std::to_string(data->useNum));
  priceText_->SetText(Translate(text::kCurrency) + std::to_string(data->price));
}

void GoldStoreItem::Buy() {
  // The record has to be in place before the tip opens, because opening reads it for the picture
  // and the summary.
  payTip_->data = data;
  payTip_->Open();
}

void GoldStoreNode::Init() {
  Node::Init();
  OnClick(btnJumpShop_, &GoldStoreNode::JumpShop);
  UserInfoModel::Instance().usergoldChange += Bind(this, &GoldStoreNode::RefreshGold);
}

void GoldStoreNode::Open() {
  Node::Open();
  // The subscription made in Init reports changes, so the balance of the moment is fetched here.
  RefreshGold(UserInfoModel::Instance().GoldNum());
  const auto packs = GlobalData::Instance().goldStoreDatas.records();
  if (packs.size() > items_.size()) {
    engine::LogWarning(
        fmt::format("The gold store has slots for {} of {} packs", items_.size(), packs.size()));
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    // With 4 slots and 3 packs the last slot is hidden and keeps its old record; packs beyond the
    // slots are left out.
    items_[i]->object().SetActive(i < packs.size());
    if (i >= packs.size()) continue;
    items_[i]->data = packs[i];
    items_[i]->Init();
  }
}

void GoldStoreNode::JumpShop() { NodeManager::OpenNode<ShopNode>(); }

void GoldStoreNode::RefreshGold(int64_t num) { ShowGold(num, *goldNumText_, goldBgRect_->rect()); }
