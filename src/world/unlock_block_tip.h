// A popup that asks for an area's price. The level screen uses the lock on the page itself instead.
#pragma once

#include "framework/secondary_window.h"
#include "world/level_items.h"

class UnlockBlockTip : public SecondaryWindow {
 public:
  void Init() { OnClick(btnUnlock_, Bind(this, &UnlockBlockTip::RequestUnlockBlockC2S)); }
  void Open();

  OptionalRef<LevelItems> items;

 private:
  void RequestUnlockBlockC2S();
  void RequestUnlockBlockS2C() {}

  Ref<SceneObject> btnUnlock_;
  Ref<Text> desText_;

  TEMPLATE_FIELDS(UnlockBlockTip, SecondaryWindow, btnUnlock_, items, desText_)
};
