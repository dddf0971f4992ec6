// A horizontal slider. Without an image that catches the pointer, it is a progress bar.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable {
 public:
  Slider();

  float value() const { return value_; }
  /// Clamps it to the range, and raises `onValueChanged` if that changes it.
  void SetValue(float value);
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  void SetRange(float min, float max);

  void OnPointerDown(const PointerEvent& event) override { OnDrag(event); }
  void OnDrag(const PointerEvent& event) override;

  Event<float> onValueChanged;

 protected:
  void OnCreate() override { ShowValue(); }

 private:
  void ShowValue() const;

  float value_ = 0, minValue_ = 0, maxValue_ = 1;
  OptionalRef<Image> bar_;           ///< A filled image.
  OptionalRef<SceneObject> handle_;  ///< Anchored along its parent.

  TEMPLATE_FIELDS(Slider, Selectable, value_, minValue_, maxValue_, bar_, handle_)
};

}  // namespace engine
