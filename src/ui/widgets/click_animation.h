// Shrinks its object while it is pressed. A Button has a pressed look of its own and needs none of this.
#pragma once

#include "engine/prelude.h"

class ClickAnimation : public Component {
 public:
  bool isZoom = true;
  /// It zooms over seven frames, and not at once.
  bool isGradient = false;
  float zoomScale = 0.9f;
  /// The scale at rest.
  Vec3 defaultVt{1};

 protected:
  void Start() override;
  void Update() override;
  double NextWork() const override { return isPlaying_ ? 0 : INFINITY; }

 private:
  void SetDown(bool down);
  void Show() { rect().SetLocalScale(Lerp(defaultVt, defaultVt * zoomScale, lerpT_)); }

  bool isDown_ = false;
  bool isPlaying_ = false;
  /// From 0, at rest, to 1, pressed.
  float lerpT_ = 0;

  TEMPLATE_FIELDS(ClickAnimation, Component, isZoom, isGradient, zoomScale, defaultVt)
};
