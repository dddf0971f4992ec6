// A toggle whose look on shows an animation: it plays while the toggle is on.
#pragma once

#include <functional>

#include "engine/prelude.h"

/// Plays `Animator` on the toggle's `onView` if the toggle is on, and has it play by itself only then.
template <class Animator>
void PlayWhileOn(const Ref<Toggle>& toggle, void (Animator::*play)()) {
  const Ref<Animator> animator = toggle && toggle->onView ? toggle->onView->Get<Animator>() : nullptr;
  if (!animator) return;
  animator->isAutoPlay = toggle->isOn();
  if (toggle->isOn()) std::invoke(play, *animator);
}
