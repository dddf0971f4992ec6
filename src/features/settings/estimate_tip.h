// Invites the player to rate the game in the app market.
#pragma once

#include "ui/widgets/switch_animation.h"

class EstimateTip : public Component {
 public:
  void Open();

 private:
  void GoContactUs();

  Ref<UISwitchAnimation> anim_;
  Ref<SceneObject> btnGo_;

  TEMPLATE_FIELDS(EstimateTip, Component, anim_, btnGo_)
};
