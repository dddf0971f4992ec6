// One of a country's pictures in the chooser: in colour when it is owned, and otherwise a silhouette.
#pragma once

#include "account/records/shop_data.h"
#include "engine/prelude.h"

class ChangePicTip;

class CountryPicItem : public Component {
 public:
  void Init();
  void RefreshView();
  void Select() { select_->SetActive(true); }
  void DisSelect() { select_->SetActive(false); }

  Ref<ChangePicTip> changePicTip;
  ItemDataPtr data;

 private:
  void Choose();
  void GoToShop();

  Ref<Image> pic_;
  Ref<SceneObject> select_, padlock_;

  TEMPLATE_FIELDS(CountryPicItem, Component, pic_, select_, padlock_)
};
