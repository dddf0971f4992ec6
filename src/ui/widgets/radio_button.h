// An on/off option that shows one of two objects.
#pragma once

#include "engine/prelude.h"

class RadioButton : public Selectable {
 public:
  RadioButton() : Selectable({PointerAction::Down, PointerAction::Up, PointerAction::Click}) {}

  bool isTrue() const { return m_IsTrue_; }
  void SetIsTrue(bool value) { SetValue(value); }
  /// Raises `onValueChanged`, even when the value stays the same.
  void SetValue(bool value);
  void RefreshActive();
  void OnPointerClick(const PointerEvent& event) override { SetValue(!m_IsTrue_); }

  OptionalRef<SceneObject> trueOption, falseOption;
  Event<bool> onValueChanged;

 protected:
  void Start() override { RefreshActive(); }

 private:
  bool m_IsTrue_ = false;

  TEMPLATE_FIELDS(RadioButton, Selectable, m_IsTrue_, trueOption, falseOption)
};
