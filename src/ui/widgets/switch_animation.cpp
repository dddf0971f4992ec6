/*
 * Turns an enter or exit type into keys for a `CommonAnimation` on the same object and plays them.
 * `Switch` decides whether there is anything to play, `SetSwitchAnimation` fills the animator and
 * `PlayAnimation` starts it, so the last two must run in that order. Both directions build their
 * keys in the order of an enter, and `Keys` reverses them for an exit.
 */
#include "ui/widgets/switch_animation.h"

namespace {

using enum NodeSwitchAnimationType;

constexpr float kSideStep = 0.25f;
// Negative, so that a slide runs past the rest position: from 1000 it goes to -30 and then to 0.
constexpr float kMoveOvershoot = -0.03f;
constexpr float kZoomOvershoot = 1.1f;

/// In canvas sizes.
Vec2 OffsetOf(NodeSwitchAnimationType type) {
  switch (type) {
    case MoveFromLeft:
      return {-1, 0};
    case MoveFromRight:
      return {1, 0};
    case MoveFromDown:
      return {0, -1};
    case MoveFromUp:
      return {0, 1};
    case MoveFromLeftHalf:
      return {-kSideStep, 0};
    case MoveFromRightHalf:
      return {kSideStep, 0};
    default:
      return {0, 0};
  }
}

// Goes by the exit type alone: `None` and the sideways moves allow the step.
bool AllowsSideStep(const Ref<UISwitchAnimation>& animation) {
  if (!animation) return false;
  const NodeSwitchAnimationType exit = animation->exitAnimationType;
  return exit != MoveFromDown && exit != Zoom && exit != MoveFromUp;
}

}  // namespace

REGISTER_COMPONENT(UISwitchAnimation);

bool UISwitchAnimation::PlayEnterAnimation(Action finish) {
  Switch(true, std::move(finish));
  return true;
}

bool UISwitchAnimation::PlayExitAnimation(Action finish) {
  Switch(false, std::move(finish));
  return true;
}

bool UISwitchAnimation::ValidEnterAnimation() const {
  return enterAnimationType != None && enterAnimationTime > 0;
}

bool UISwitchAnimation::ValidExitAnimation() const {
  return exitAnimationType != None && exitAnimationTime > 0;
}

void UISwitchAnimation::SetSwitchAnimation(NodeSwitchAnimationType type, bool isEnter, Action action) {
  switchAnimation = object().GetOrAdd<CommonAnimation>();
  CommonAnimation& animator = *switchAnimation;
  animator.Clear();
  animator.isPlayOnDisable = true;

  const Action end = Bind(this, [this, action = std::move(action)] {
    endAction();
    action();
  });
  // There is nothing to play, so the callbacks run at once; the keys of a former animation are
  // already cleared.
  if (type == None) return end();
  if (type == Zoom) {
    animator.scale = true;
    // An elastic enter scales 0, 1.1, 1; an exit without overshoot scales 1, 0.
    animator.scaleList = Keys(isEnter, Vec3(0), Vec3(kZoomOvershoot), Vec3(1));
    animator.scaleTime = Seconds(isEnter);
  } else {
    SetMoveAnimation(animator, isEnter, Vec3(OffsetOf(type) * Screen::Size(), 0));
  }
  animator.lastEndAction = end;
}

void UISwitchAnimation::PlayAnimation() {
  if (switchAnimation) switchAnimation->Play();
}

void UISwitchAnimation::SetMoveAnimation(CommonAnimation& animator, bool isEnter, Vec3 target) const {
  animator.point = true;
  animator.pointList = Keys(isEnter, target, target * kMoveOvershoot, Vec3(0));
  animator.pointTime = Seconds(isEnter);
}

void UISwitchAnimation::PlayAnimMoveHalf(bool isOpen, const Ref<UISwitchAnimation>& curAnim,
                                         const Ref<UISwitchAnimation>& lastAnim) {
  if (!AllowsSideStep(curAnim) || !AllowsSideStep(lastAnim) || isSwitchAnimPlaying) return;
  // Opening counts as an exit: the object goes from rest to a quarter of the width to the left, in
  // `exitAnimationTime`. Closing is the enter that brings it back, in `enterAnimationTime`.
  SetSwitchAnimation(MoveFromLeftHalf, !isOpen, nullptr);
  PlayAnimation();
}

void UISwitchAnimation::Switch(bool isEnter, Action finish) {
  // An animator does not start on a hidden object, and whoever waits for it would wait for ever.
  if ((isEnter ? ValidEnterAnimation() : ValidExitAnimation()) && object().activeInScene()) {
    SetSwitchAnimation(isEnter ? enterAnimationType : exitAnimationType, isEnter, std::move(finish));
    PlayAnimation();
  } else {
    finish();
    endAction();
  }
}

std::vector<Vec3> UISwitchAnimation::Keys(bool isEnter, Vec3 away, Vec3 overshoot, Vec3 rest) const {
  std::vector keys{away, rest};
  // Goes between the two keys, so it stays in the middle after the reversal.
  // `exitElasticAnimation` alone has no effect.
  if (elasticAnimation && (isEnter || exitElasticAnimation)) keys.insert(keys.begin() + 1, overshoot);
  if (!isEnter) std::ranges::reverse(keys);
  return keys;
}
