// A country's card in the carousel: its picture, and the ways to enter it, change the picture and share it.
#pragma once

#include "account/records/country_data.h"
#include "ui/widgets/common_animation_new.h"
#include "ui/widgets/gradient_color.h"

class ChangePicTip;
class ShareInfoTip;

namespace protocol {
class Msg_S2C;
}

class CountryItem : public Component {
 public:
  void Init();
  void RefreshView();
  void PlayIconAnim();

  Color backgroundColor() const { return background->Get<Image>()->color(); }
  void SetBackgroundColor(Color color) { background->Get<Image>()->SetColor(color); }

  // Set by the carousel.
  CountryDataPtr data;
  CountryEnum id{};
  Ref<ChangePicTip> changePicTip;
  Ref<SceneObject> index;

  Ref<GradientColor> background;
  OptionalRef<CountryItem> leftItem, rightItem;
  Color selfColor;

 private:
  void FitWidth();
  void Enter();
  void ChoosePicture();
  static void VisitSiblingApp();

  void RequestCountryInfoC2S();
  void RequestCountryInfoS2C(const protocol::Msg_S2C& s2c);
  void SharePicture(const engine::Picture& screenshot);

  void OfferToBuy();
  void OnBuy();
  void SendPurchase(bool isFirstTry);
  /// Nothing that the server sends tells which countries were bought, but it sells each once: a purchase
  /// that it heard, whose answer was lost, is sent again once the holdings are read back, and either opens
  /// the country free or buys it then.
  Routine BuyAgainOnceFree();
  void BuyResulet(bool isRecode);

  Ref<CommonAnimationNew> iconAnim_;
  Ref<Image> pic_;
  Ref<SceneObject> lockMask_, btn_pic_, btn_enter_, btn_buy_, btn_share_, btn_QAST_;
  Ref<Text> countryText_, desText_, goldText_, enterText_;
  Ref<ShareInfoTip> shareInfoTip_;
  /// The card of the sibling app.
  bool isStatic_ = false;
  /// From the tap until the share panel closes.
  bool isClickShare_ = false;

  TEMPLATE_FIELDS(CountryItem, Component, iconAnim_, lockMask_, background, pic_, leftItem, rightItem,
                  selfColor, btn_pic_, btn_enter_, btn_buy_, btn_share_, btn_QAST_, countryText_, desText_,
                  goldText_, enterText_, shareInfoTip_, isStatic_)
};
