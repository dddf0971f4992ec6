// The way from the travel screens to one shelf of the shop.
#pragma once

#include "account/global_data.h"
#include "framework/node_manager.h"

enum class ShopTab : uint8_t { Pictures = 0, Avatars = 1, Bulbs = 3 };

inline void OpenShopAt(ShopTab tab) {
  GlobalData::Instance().ShopIndex = fmt::underlying(tab);
  NodeManager::OpenNode("ShopNode");
}
