// Small flourishes that a template adds with one word. They change how an object is drawn, not where it is.
#pragma once

#include "engine/prelude.h"

/// Plays once each time its object is shown.
class EntranceEffect : public Component {
 protected:
  /// From 0 to 1.
  float progress() const { return progress_; }
  void OnEnable() override;
  void Update() override;
  double NextWork() const override { return progress_ < 1 ? 0 : INFINITY; }

 private:
  float seconds_ = 0.18f;
  float delay_ = 0;
  float elapsed_ = 0;
  float progress_ = 0;

  TEMPLATE_FIELDS(EntranceEffect, Component, seconds_, delay_)
};

class FadeIn : public EntranceEffect {
 public:
  void Present(engine::Appearance& appearance) const override;

  TEMPLATE_FIELDS(FadeIn, EntranceEffect)
};

/// Fades in while it grows from `from` of its size, a little too far, and back.
class PopIn : public EntranceEffect {
 public:
  void Present(engine::Appearance& appearance) const override;

 private:
  float from_ = 0.8f;

  TEMPLATE_FIELDS(PopIn, EntranceEffect, from_)
};

/// Turns its object clockwise for as long as it is shown. That screen is then never still, so use it
/// sparingly.
class Spin : public Component {
 protected:
  void Update() override;

 private:
  float degreesPerSecond_ = 400;

  TEMPLATE_FIELDS(Spin, Component, degreesPerSecond_)
};
