// The button of a tool, the light bulb or the rocket, with a badge that counts how many the player has.
#pragma once

#include "engine/prelude.h"

class AutoTag : public Component {
 public:
  void Init();
  void SetCount(int num);

  Action onClick;
  Ref<Text> countText;
  Ref<SceneObject> BtnAutoTag;

  TEMPLATE_FIELDS(AutoTag, Component, countText, BtnAutoTag)
};
