// The goods of the shop, and the rights that VIP membership brings.
#pragma once

#include <memory>
#include <string>

#include "account/records/country_data.h"

/// `ICON` is an avatar, `PIC` a country's picture and `AUTOTAG` a pack of bulbs.
enum class SaleType { ICON = 1, BGM, PIC, VIP, AUTOTAG, GOLD, ROCKET = 8 };
BOOST_DESCRIBE_ENUM(SaleType, ICON, BGM, PIC, VIP, AUTOTAG, GOLD, ROCKET)
enum class SaleObtainType { GOLD = 1, AD, SHARE, MONEY };

/// Everyone owns these, and no table may list them.
inline constexpr const char* kDefaultAvatarId = "-1";
inline constexpr const char* kDefaultAvatarSprite = "icon_0";
inline constexpr const char* kDefaultBgmId = "-2";

struct ShopData {
  std::string id;
  std::string iconId;
  std::string nameLanguageId;  ///< The name itself, translated.
  std::string des;
  int price = 0;
  bool isSaled = false;  ///< Owned.
  bool isCurUse = false;
  SaleType saleType{};
  SaleObtainType unlockType{};
  int unlockNum = 0;       ///< How many videos or shares earn it.
  int unlockProgress = 0;  ///< How many have been made.
  int useNum = 0;          ///< How many tools, or how much gold, a pack holds.
  CountryEnum countryId{};
};
using ShopDataPtr = std::shared_ptr<ShopData>;

/// An avatar, a piece of music or a country's picture, as something to choose.
struct ItemData {
  std::string id;
  CountryEnum countryId{};
  std::string iconId;
  std::string iconDes;
  bool isSelect = false;
  bool isOwn = false;
};
using ItemDataPtr = std::shared_ptr<ItemData>;

struct VipRightData {
  int id = 0;
  int type = 0;
  std::string title;
  std::string desc;
  int param = 0;
  int enable = 0;
};
using VipRightDataPtr = std::shared_ptr<VipRightData>;
