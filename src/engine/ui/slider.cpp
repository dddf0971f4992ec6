/*
 * Maps a pointer's place to a value, and the value to a share of the range for bar and handle.
 * Press and drag both end in SetValue, which clamps, shows the value and then raises the event.
 */
#include "engine/ui/slider.h"

namespace engine {

Slider::Slider() : Selectable({PointerAction::Down, PointerAction::Drag}) {}

void Slider::SetValue(float value) {
  value = std::isnan(value) ? minValue_ : std::max(minValue_, std::min(value, maxValue_));
  const bool changed = std::exchange(value_, value) != value;
  ShowValue();
  if (changed) onValueChanged(value);
}

void Slider::SetRange(float min, float max) {
  minValue_ = min;
  maxValue_ = max;
  SetValue(value_);
}

void Slider::OnDrag(const PointerEvent& event) {
  const Rect bounds = rect().bounds();
  if (!interactable() || bounds.empty()) return;
  // A quarter of the way along 0 to 8 gives 2.
  SetValue(Lerp(minValue_, maxValue_, (rect().ToLocal(event.position).x - bounds.min.x) / bounds.width()));
}

void Slider::ShowValue() const {
  const float share = maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0;
  if (bar_) bar_->SetFillAmount(share);
  if (handle_) handle_->rect().SetAnchors({share, 0.5f}, {share, 0.5f});
}

}  // namespace engine
