/*
 * Advances entrance effects in unscaled time and turns their progress into tint and scale when
 * drawn; Spin instead rotates the object itself.
 */
#include "ui/widgets/effects.h"

#include "engine/render/appearance.h"

REGISTER_COMPONENT(FadeIn);
REGISTER_COMPONENT(PopIn);
REGISTER_COMPONENT(Spin);

void EntranceEffect::OnEnable() {
  elapsed_ = progress_ = 0;
  Wake();
}

void EntranceEffect::Update() {
  // Played to its end, it has nothing to do until it is shown again.
  if (progress_ >= 1) return Rest();
  elapsed_ += Clock::UnscaledDeltaTime();
  // During the delay the value clamps to 0. With a delay of 0.1, 0.19 elapsed seconds of 0.18 give
  // 0.5.
  SetVisibly(progress_, seconds_ > 0 ? Clamp01((elapsed_ - delay_) / seconds_) : 1);
}

void FadeIn::Present(engine::Appearance& appearance) const { appearance.tint.a *= progress(); }

void PopIn::Present(engine::Appearance& appearance) const {
  constexpr float kOvershoot = 1.7f;
  const float left = progress() - 1;
  // With from_ at 0.8 the factor starts at 0.8, peaks near 1.02 at progress 0.58 and ends at 1.
  appearance.drawScale *= 1 + (1 - from_) * left * left * ((kOvershoot + 1) * left + kOvershoot);
  appearance.tint.a *= Clamp01(2 * progress());
}

void Spin::Update() {
  rect().SetEulerAngles(
      {0, 0, std::fmod(rect().eulerAngles().z - degreesPerSecond_ * Clock::UnscaledDeltaTime(), 360.0f)});
}
