// The player's record in a country, laid over its card while the picture to share is taken.
#pragma once

#include "account/records/country_data.h"
#include "engine/prelude.h"

class ShareInfoTip : public Component {
 public:
  /// `data.playTime` holds seconds, in decimal.
  void Show(const CountryData& data);
  void Hide() { object().SetActive(false); }

 private:
  Ref<Text> playTimeText_, unLockHandbookText_, getStarText_;

  TEMPLATE_FIELDS(ShareInfoTip, Component, playTimeText_, unLockHandbookText_, getStarText_)
};
