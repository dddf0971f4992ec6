// How a node or a popup enters and leaves: a slide or a zoom, with an optional overshoot. The object
// rests at local position zero.
//
//   <UISwitchAnimation enterAnimationType="Zoom" enterAnimationTime="0.25" elasticAnimation="true"
//                      exitAnimationType="Zoom" exitAnimationTime="0.15"/>
#pragma once

#include "ui/widgets/common_animation.h"

/// The "half" moves go a quarter of the canvas width.
BOOST_DEFINE_FIXED_ENUM_CLASS(NodeSwitchAnimationType, uint8_t, None, MoveFromLeft, MoveFromDown,
                              MoveFromRight, Zoom, MoveFromUp, MoveFromLeftHalf, MoveFromRightHalf)

class UISwitchAnimation : public Component {
 public:
  // Without a valid animation, or on a hidden object, `finish` runs at once. The result is always true.
  bool PlayEnterAnimation(Action finish = nullptr);
  bool PlayExitAnimation(Action finish = nullptr);
  bool ValidEnterAnimation() const;
  bool ValidExitAnimation() const;

  /// Builds the keys of one animation, in place of any that is running.
  void SetSwitchAnimation(NodeSwitchAnimationType type, bool isEnter, Action action);
  void PlayAnimation();
  /// `target` is the offset that it comes from or goes to.
  void SetMoveAnimation(CommonAnimation& animator, bool isEnter, Vec3 target) const;
  /// Steps aside while the window of `curAnim` opens above that of `lastAnim`, and back when it closes.
  void PlayAnimMoveHalf(bool isOpen, const Ref<UISwitchAnimation>& curAnim,
                        const Ref<UISwitchAnimation>& lastAnim);

  NodeSwitchAnimationType enterAnimationType = NodeSwitchAnimationType::None;
  float enterAnimationTime = 1;
  NodeSwitchAnimationType exitAnimationType = NodeSwitchAnimationType::None;
  float exitAnimationTime = 1;
  bool elasticAnimation = false;
  /// With `elasticAnimation`: it overshoots on leaving too.
  bool exitElasticAnimation = false;
  /// While it is set, the object takes no side step.
  bool isSwitchAnimPlaying = false;
  Ref<CommonAnimation> switchAnimation;
  /// After every enter and exit.
  Action endAction;

 private:
  void Switch(bool isEnter, Action finish);
  std::vector<Vec3> Keys(bool isEnter, Vec3 away, Vec3 overshoot, Vec3 rest) const;
  float Seconds(bool isEnter) const { return isEnter ? enterAnimationTime : exitAnimationTime; }

  TEMPLATE_FIELDS(UISwitchAnimation, Component, enterAnimationType, enterAnimationTime, exitAnimationType,
                  exitAnimationTime, elasticAnimation, exitElasticAnimation, isSwitchAnimPlaying)
};
