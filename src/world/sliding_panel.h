// The base of a panel inside a screen that cannot be dismissed until it has finished entering.
#pragma once

#include "ui/widgets/switch_animation.h"

class SlidingPanel : public Component {
 public:
  /// At once, without its exit animation.
  void Hide() { object().SetActive(false); }

 protected:
  void Enter(Action onOpen = nullptr);
  /// Plays the exit animation, hides the panel and runs `onHidden`. Nothing happens unless it is at rest.
  void Leave(Action onHidden = nullptr);
  /// Shown, and neither entering nor leaving.
  bool isAtRest() const { return state_ == State::Shown; }
  virtual void OnBackKey() { Leave(); }

  void Update() override;
  double NextWork() const override { return INFINITY; }  // It answers the back key only.
  void OnDisable() override;

 private:
  enum class State : uint8_t { Hidden, Opening, Shown, Closing };

  Ref<UISwitchAnimation> anim_;
  State state_ = State::Hidden;

  TEMPLATE_FIELDS(SlidingPanel, Component, anim_)
};
