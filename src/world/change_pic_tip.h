// The chooser of a country's picture. A choice shows at once, and is reported when the panel is dismissed.
#pragma once

#include <map>

#include "world/country_pic_item.h"
#include "world/sliding_panel.h"

class ChangePicTip : public SlidingPanel {
 public:
  void Open();
  void ChangePic(const ItemDataPtr& picture);
  /// Leaves without reporting the choice, which the back key, the backdrop and the done button do.
  void OnClose() { Leave(); }

  CountryDataPtr data;

 protected:
  void OnBackKey() override { Confirm(); }

 private:
  void Confirm();

  Ref<SceneObject> mask_, btnDone_, content_;
  Ref<CountryPicItem> picItem_;
  std::map<std::string, Ref<CountryPicItem>> items_;
  ItemDataPtr lastPicData_, curPicData_;

  TEMPLATE_FIELDS(ChangePicTip, SlidingPanel, mask_, btnDone_, content_, picItem_)
};
