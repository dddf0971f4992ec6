// A cell of a tutorial. It takes the pens as a board's cell does, but only while it works for a step.
#pragma once

#include "engine/prelude.h"

class BaseTeachTip;

class TeachGrid : public Component {
 public:
  /// Makes it empty.
  void Init() { Mark(false, false); }
  /// Sets and shows its marks, and tells nobody.
  void Mark(bool fill, bool cross);

  void OnDown();
  void OnUp();
  void OnEnter();

  Ref<SceneObject> normalImg, selectImg, lockImg;
  Ref<BaseTeachTip> teachTip;
  bool isFill = false, isCross = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetState();
  void RefreshView();

  TEMPLATE_FIELDS(TeachGrid, Component, normalImg, selectImg, lockImg)
};
