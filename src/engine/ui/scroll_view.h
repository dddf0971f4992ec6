// Moves its content under a viewport: by dragging, with inertia and elastic ends, and by the wheel.
#pragma once

#include "engine/input/pointer_handler.h"
#include "engine/scene/component.h"

namespace engine {

BOOST_DEFINE_FIXED_ENUM_CLASS(ScrollEnds, uint8_t, Elastic, Clamped, Unrestricted)

class ScrollView : public Component, public PointerHandler {
 public:
  ScrollView();

  /// The viewport, or its own object when it has none.
  SceneObject& view() const { return viewport ? *viewport : object(); }
  /// Not clamped. x is 0 at the left end; y is 1 at the top.
  Vec2 normalizedPosition() const;
  /// Also stops the movement on that axis (0 is x).
  void SetNormalizedPosition(int axis, float value);
  void ScrollToTop() { SetNormalizedPosition(1, 1); }
  void StopMovement() { velocity = {0, 0}; }
  bool dragging() const { return dragging_; }

  // Public, so that another handler can forward its drags.
  bool WantsDrag(Vec2 direction) const override;
  void OnPointerDown(const PointerEvent& event) override { StopMovement(); }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override { dragging_ = false; }
  void OnWheel(const PointerEvent& event) override;

  /// With the normalised position, in each frame in which the content moved, whoever moved it.
  Event<Vec2> onValueChanged;
  /// With the notches turned, positive towards the start: for views that move by pages.
  Event<float> onWheel;
  /// Of the content, in units a second.
  Vec2 velocity{0};

  Ref<SceneObject> content;
  OptionalRef<SceneObject> viewport;
  bool horizontal = false;
  bool vertical = true;
  ScrollEnds ends = ScrollEnds::Elastic;
  /// Roughly the seconds it takes to spring back.
  float elasticity = 0.1f;
  bool inertia = true;
  /// The share of its speed that is left after a second.
  float decelerationRate = 0.135f;
  /// How far a notch of the wheel scrolls; 0 leaves the wheel to `onWheel`.
  float wheelStep = 160;

 protected:
  void StepMotion() override;
  double NextWork() const override;
  void OnDisable() override;

 private:
  /// In the view's space, and at least as large as the view.
  Rect ContentBounds() const;
  /// The move that would bring the content back within its ends, were it moved by `shift` first.
  Vec2 Overshoot(Vec2 shift = Vec2(0)) const;
  void MoveContent(Vec2 position);
  void Coast(float seconds);

  bool dragging_ = false;
  Vec2 pointerAtStart_{0}, contentAtStart_{0}, positionBefore_{0};
  Rect contentBefore_, viewBefore_;

  TEMPLATE_FIELDS(ScrollView, Component, content, viewport, horizontal, vertical, ends, elasticity, inertia,
                  decelerationRate, wheelStep)
};

}  // namespace engine
