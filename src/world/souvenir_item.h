// A souvenir's card: its picture once it is owned, and until then its shadow. Its template is the part
// SouvenirCard.
#pragma once

#include "world/souvenir_introduce_tip.h"

class SouvenirItem : public Component {
 public:
  /// After `data` has been set.
  void Init();
  void RefreshView();

  SouvenirDataPtr data;
  Ref<SouvenirIntroduceTip> tip;

 private:
  void Introduce();

  Ref<Image> icon_, shandow_;

  TEMPLATE_FIELDS(SouvenirItem, Component, icon_, shandow_, tip)
};
