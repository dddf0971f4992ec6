/*
 * Keeps a toggle's animation in step with its state: the auto-play flag follows isOn, and
 * switching on also plays the animation.
 */
#include "ui/widgets/common_animation.h"
#include "ui/widgets/common_animation_new.h"
#include "util/runtime_tool.h"

namespace {

template <class Animator>
void PlayWhileOn(const Ref<Toggle>& toggle, void (Animator::*play)()) {
  // Without a toggle, a view or the animator on it, nothing happens.
  const Ref<Animator> animator = toggle && toggle->onView ? toggle->onView->Get<Animator>() : nullptr;
  if (!animator) return;
  animator->isAutoPlay = toggle->isOn();
  if (toggle->isOn()) std::invoke(play, *animator);
}

}  // namespace

void RuntimeTool::TogSelectAnim(const Ref<Toggle>& toggle) { PlayWhileOn(toggle, &CommonAnimation::Play); }

void RuntimeTool::TogSelectAnimNew(const Ref<Toggle>& toggle) {
  PlayWhileOn(toggle, &CommonAnimationNew::PlayAll);
}
