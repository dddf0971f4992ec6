// The shop: four shelves, of country pictures, avatars, music and tools.
#pragma once

#include <vector>

#include "features/shop/sale_item.h"
#include "framework/node.h"

class ShopNode : public Node {
 public:
  void Init() override;
  /// On the tab that `GlobalData::ShopIndex` names.
  void Open() override;
  void Close(bool isActiveClose = true) override;
  void CommonFailedResult(const protocol::CommonResult_S2C& commonResult) override;

  /// Asks which goods are owned, and how far the others have been earned.
  void RequestSkuListC2S();
  /// Stops any preview but that of `item`.
  void CheckLastAudition(const Ref<SaleItem>& item);
  void BgmChangeEvent();

  // These work whether or not the shop is open.

  /// Puts an owned avatar, piece of music or picture to use.
  static void ChangeItem(const ShopData& data);
  static void RefreshShelves();

 private:
  /// What a good's item is copied from, and where it goes.
  struct Shelf {
    Ref<SaleItem> model;
    Ref<SceneObject> content;
  };

  void Create();
  Shelf ShelfOf(const ShopData& good) const;
  Ref<SceneObject> PicturesOf(CountryEnum country) const;
  void RefreshGold(int64_t num);
  void RefreshTools();
  Routine ShowPicturesOf(CountryEnum country);
  void StopAuditions();

  static void RequestSkuListS2C(const protocol::Msg_S2C& msg);
  static void ChangeIcon(const ShopData& data, const std::string& lastId);
  static void ChangeBgm(const ShopData& data, const std::string& lastId);
  static void ChangePic(const ShopData& data, const std::string& lastId);

  Ref<Text> goldNumText_, autoTagNumText_, rocketNumText_;
  Ref<SceneObject> goldBgRect_;
  Ref<SceneObject> contentPic_MOXIGE_, contentPic_AIJI_, contentPic_XILA_, contentPic_YINDU_, contentIcon_,
      contentBgm_, contentProp_AutoTag_, contentProp_Rocket_;
  Ref<SaleItem> itemAutotag_, itemRocket_, itemPic_, itemIcon_, itemBgm_;
  std::vector<Ref<Toggle>> tabs_;
  std::vector<Ref<SceneObject>> pages_;  ///< One for each tab.

  std::vector<Ref<SaleItem>> itemsList_;
  Ref<SaleItem> lastAudition_;

  TEMPLATE_FIELDS(ShopNode, Node, goldNumText_, autoTagNumText_, rocketNumText_, goldBgRect_,
                  contentPic_MOXIGE_, contentPic_AIJI_, contentPic_XILA_, contentPic_YINDU_, contentIcon_,
                  contentBgm_, contentProp_AutoTag_, contentProp_Rocket_, itemAutotag_, itemRocket_, itemPic_,
                  itemIcon_, itemBgm_, tabs_, pages_)
};
