// The way from the travel screens to one shelf of the shop.
#pragma once

#include "account/global_data.h"
#include "framework/node_manager.h"

enum class ShopTab : uint8_t { Pictures = 0, Avatars = 1, Bulbs = 3 };

/// On the pictures, those of `country` come first into view.
inline void OpenShopAt(ShopTab tab, CountryEnum country = {}) {
  GlobalData::Instance().ShopIndex = fmt::underlying(tab);
  GlobalData::Instance().ShopCountry = country;
  NodeManager::OpenNode("ShopNode");
}
