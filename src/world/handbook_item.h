// One collected picture in the handbook, as a large card or a small tile.
#pragma once

#include "account/records/level_data.h"
#include "engine/prelude.h"

class HandbookItem : public Component {
 public:
  void RefreshView();

  HandbookDataPtr data;

 private:
  Ref<Image> icon_;
  Ref<Text> title_, levetText_;
  /// A tile has no room for it.
  OptionalRef<Text> des_;

  TEMPLATE_FIELDS(HandbookItem, Component, icon_, title_, des_, levetText_)
};
