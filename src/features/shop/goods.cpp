/*
 * Answers questions about a shop record by branching on its sale type, and writes ownership and
 * use back into the shared records. Picture goods depend on their country's record, while avatars
 * and music are matched against the user model. Receive does not touch the in-use flags; MarkInUse
 * recomputes those from the choices.
 */
#include "features/shop/goods.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "framework/common_bundles.h"

namespace goods {

SpritePtr SpriteOf(const ShopData& good) {
  switch (good.saleType) {
    case SaleType::ICON:
      return CommonSprite("Avator", good.iconId);
    case SaleType::BGM:
      return CommonSprite("BGM", good.iconId);
    case SaleType::PIC:
      return CommonSprite("Pic", good.iconId);
    case SaleType::AUTOTAG:
      return CommonSprite("AutoTag", good.iconId);
    case SaleType::ROCKET:
      return CommonSprite("Rocket", good.iconId);
    case SaleType::GOLD:
      return CommonSprite("Common", good.iconId);
    default:
      return nullptr;
  }
}

bool IsPack(const ShopData& good) {
  return good.saleType == SaleType::AUTOTAG || good.saleType == SaleType::ROCKET;
}

bool IsOutOfReach(const ShopData& good) {
  // The type is tested first, so the country is looked up for pictures alone.
  return good.saleType == SaleType::PIC && GlobalData::Instance().countryDatas.at(good.countryId)->isLock;
}

std::string InUseInPlaceOf(const ShopData& good) {
  switch (good.saleType) {
    case SaleType::ICON:
      return UserInfoModel::Instance().Avatar();
    case SaleType::BGM:
      return UserInfoModel::Instance().BGM();
    case SaleType::PIC:
      // Each country has its own current picture, so several pictures can be in use at once, one
      // per country.
      return GlobalData::Instance().countryDatas.at(good.countryId)->curPicId;
    default:
      return "";
  }
}

void MarkInUse() {
  for (const ShopDataPtr& good : GlobalData::Instance().shopDatas.records()) {
    // Every row is rewritten, so the good that was in use before loses its flag in the same pass.
    good->isCurUse = good->id == InUseInPlaceOf(*good);
  }
}

void Receive(ShopData& good) {
  good.unlockProgress = 0;
  // A pack stays unsold with its progress back at 0, so it can be earned afresh: one with a useNum
  // of 3 adds 3 tools and remains on offer.
  good.isSaled = !IsPack(good);
  if (good.saleType == SaleType::AUTOTAG) UserInfoModel::Instance().AddAutoTagNum(good.useNum);
  if (good.saleType == SaleType::ROCKET) UserInfoModel::Instance().AddRocketNum(good.useNum);
  // The hub's choice of pictures reads these records.
  if (const ItemDataPtr picture = GlobalData::Instance().picDatas.Find(good.id)) picture->isOwn = true;
}

}  // namespace goods
