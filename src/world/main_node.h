// The hub: the countries as a carousel of cards, the player's gold, and the way to the side menu.
#pragma once

#include <map>

#include "framework/node.h"
#include "ui/widgets/scroll_rect_child_center.h"
#include "world/change_pic_tip.h"
#include "world/country_item.h"

class MainNode : public Node {
 public:
  void Init() override;
  void Open() override;
  void Close(bool isActiveClose = true) override;
  void CommonSuccessResult(const protocol::Msg_S2C& msg) override;
  void CommonFailedResult(const protocol::CommonResult_S2C& msg) override;
  bool IsMainScreen() const override { return true; }

  void RefreshGold(int64_t num);
  void RefreshCountryData(CountryEnum countryId, const CountryDataPtr& data);
  void PlayBannerResult() {}
  /// What a shared picture of a card leaves out.
  std::vector<Ref<SceneObject>> controls() const { return {btn_menu_, gold_, indexContent_}; }

 private:
  void CreateCards();
  Ref<CountryItem> CardSlotOf(CountryEnum country) const;
  void RefreshGoldUI(int textLength);

  void RequestUnlockCountryListC2S();
  void RequestUnlockCountryListS2C(const protocol::Msg_S2C& s2c);
  static void MarkOwnedGoods(const protocol::Msg_S2C& s2c);

  void RefreshIndexView(const Ref<SceneObject>& go, float scaleSpaceToCenter);
  void OnCardCentred(CountryItem& card);
  void BlendTowardsNeighbours(bool towardsRight, float distance) const;
  /// For the start page behind this screen, and for the side menu.
  static void PublishColor(Color color);

  Ref<SceneObject> gold_, indexItem_, content_, indexContent_, btn_menu_;
  Ref<ScrollRectChildCenter> rectCenter_;
  Ref<CountryItem> moxige_, aiji_, xila_, yindu_, QAST_;
  Ref<Text> goldNumText_;
  Ref<ChangePicTip> changePicTip_;
  Ref<Image> background_;

  std::map<CountryEnum, Ref<CountryItem>> countryItems_;
  /// The card that was last exactly centred, and where the content was then.
  Ref<CountryItem> centerCountryItem_;
  float centerContentPos_ = 0;
  int setCenterCount_ = 0;

  TEMPLATE_FIELDS(MainNode, Node, gold_, indexItem_, rectCenter_, content_, indexContent_, btn_menu_, moxige_,
                  aiji_, xila_, yindu_, QAST_, goldNumText_, changePicTip_, background_)
};
