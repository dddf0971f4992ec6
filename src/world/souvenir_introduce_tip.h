// The popup with an owned souvenir's picture, name and story. Its template is the part SouvenirPopup.
#pragma once

#include "account/records/reward_data.h"
#include "engine/prelude.h"

class SouvenirIntroduceTip : public Component {
 public:
  void Open(const SouvenirData& data);

 private:
  Ref<Image> icon_;
  Ref<Text> title_, describe_;

  TEMPLATE_FIELDS(SouvenirIntroduceTip, Component, icon_, title_, describe_)
};
