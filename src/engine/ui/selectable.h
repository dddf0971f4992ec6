// Controls that can be switched off: the button, and the base it shares with toggles, sliders and fields.
#pragma once

#include "engine/input/pointer_handler.h"
#include "engine/scene/component.h"

namespace engine {

/// Looks pressed while it is, and faded while it is not interactable.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { SetVisibly(interactable_, interactable); }

  void Present(Appearance& appearance) const override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override { pressed_ = false; }

 protected:
  Selectable(std::initializer_list<PointerAction> actions) : PointerHandler(actions) {}
  void Update() override;
  double NextWork() const override { return !pressed_ && depth_ > 0 ? 0 : INFINITY; }
  void OnDisable() override;

  /// Its size while it is pressed.
  float pressScale_ = 1;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  float depth_ = 0;  ///< From 0, at rest, to 1, pressed all the way.

  TEMPLATE_FIELDS(Selectable, Component, interactable_, pressScale_)
};

class Button : public Selectable {
 public:
  Button();
  void OnPointerClick(const PointerEvent& event) override;

  Event<> onClick;

  TEMPLATE_FIELDS(Button, Selectable)
};

}  // namespace engine
