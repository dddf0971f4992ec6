// The base of the views that come to rest with one page in their centre. It glides there, keeps that page
// centred when the window changes its shape, and turns a page for a notch of the wheel.
#pragma once

#include "ui/widgets/paging.h"

class SnappingView : public Component, public PointerHandler {
 public:
  void OnWheel(const PointerEvent& event) override;

  /// A glide slows down as it arrives, where otherwise it keeps one speed.
  bool easeOut = false;

 protected:
  SnappingView();

  /// 0 is x. Nothing for a view that moves along neither.
  virtual std::optional<int> axis() const = 0;
  virtual void TurnPage(paging::Towards side) = 0;
  virtual void OnArrive() {}

  void JumpTo(const Ref<SceneObject>& page);
  /// `speed` is in glides a second of game time.
  void GlideTo(const Ref<SceneObject>& page, float speed, Component& host);
  /// Ends a glide, and leaves the content to the pointer.
  void LetGo();
  bool gliding() const { return glide_.running(); }
  /// The page that it rests on or glides to.
  const Ref<SceneObject>& heldPage() const { return heldPage_; }
  /// Centres the held page again, after this frame's layout and before it is drawn.
  void RealignSoon() { misaligned_ = true; }

  void OnCreate() override;
  void LateUpdate() override;
  double NextWork() const override { return INFINITY; }  // Its page is moved only in a frame.

 private:
  Routine Glide(float speed);
  void PlaceHeldPage(float offset);

  Ref<SceneObject> heldPage_;
  RoutineHandle glide_;
  bool misaligned_ = false;
  /// Touchpads turn the wheel by fractions, and in bursts.
  float notches_ = 0;
  double nextTurnTime_ = 0;

  TEMPLATE_FIELDS(SnappingView, Component, easeOut)
};
