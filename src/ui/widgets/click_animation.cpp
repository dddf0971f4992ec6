#include "ui/widgets/click_animation.h"

#include "ui/widgets/pointer_listener.h"

namespace {

constexpr float kStepPerFrame = 0.15f;

}  // namespace

REGISTER_COMPONENT(ClickAnimation);

void ClickAnimation::Start() {
  // Not PointerListener::Get, which would take away a click sound that the screen has chosen.
  const Ref<PointerListener> listener = object().GetOrAdd<PointerListener>();
  listener->onDown += Bind(this, &ClickAnimation::SetDown, true);
  listener->onUp += Bind(this, &ClickAnimation::SetDown, false);
}

void ClickAnimation::Update() {
  if (!isPlaying_) return;
  lerpT_ += isDown_ ? kStepPerFrame : -kStepPerFrame;
  isPlaying_ = lerpT_ > 0 && lerpT_ < 1;
  Show();
}

void ClickAnimation::SetDown(bool down) {
  if (!isZoom) return;
  isDown_ = down;
  isPlaying_ = isGradient;
  // A gradual zoom sets out from the opposite end.
  lerpT_ = down != isGradient ? 1 : 0;
  if (!isGradient) Show();
}
