/*
 * Turns pointer presses into a depth, and the depth into scale and shade when the control is
 * presented. A press sets the flag and wakes the control; Update then holds the depth at 1 while
 * pressed, lets it sink after release, and rests at 0.
 */
#include "engine/ui/selectable.h"

#include "engine/clock.h"
#include "engine/render/appearance.h"

namespace engine {
namespace {

constexpr float kReleaseSeconds = 0.1f;
constexpr float kPressedShade = 0.92f;
constexpr float kDisabledAlpha = 0.5f;
constexpr float kButtonPressScale = 0.95f;

}  // namespace

void Selectable::Present(Appearance& appearance) const {
  appearance.drawScale *= Lerp(1.0f, pressScale_, depth_);
  appearance.tint = appearance.tint.Shaded(Lerp(1.0f, kPressedShade, depth_));
  if (!interactable_) appearance.tint.a *= kDisabledAlpha;
}

void Selectable::OnPointerDown(const PointerEvent& event) {
  pressed_ = interactable_;
  if (pressed_) Wake();
}

void Selectable::Update() {
  // A frame of 0.025 s takes 0.25 off, so letting go fades out over four frames.
  SetVisibly(depth_, pressed_ ? 1 : Clamp01(depth_ - Clock::UnscaledDeltaTime() / kReleaseSeconds));
  // Let up all the way, it has nothing to do until it is pressed again.
  if (!pressed_ && depth_ == 0) Rest();
}

void Selectable::OnDisable() {
  pressed_ = false;
  depth_ = 0;
}

Button::Button() : Selectable({PointerAction::Down, PointerAction::Up, PointerAction::Click}) {
  pressScale_ = kButtonPressScale;
}

void Button::OnPointerClick(const PointerEvent& event) {
  if (interactable()) onClick();
}

}  // namespace engine
