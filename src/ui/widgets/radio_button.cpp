/*
 * Stores the on/off state, shows the object that matches it, and then tells the listeners.
 */
#include "ui/widgets/radio_button.h"

REGISTER_COMPONENT(RadioButton);

void RadioButton::SetValue(bool value) {
  m_IsTrue_ = value;
  RefreshActive();
  onValueChanged(value);
}

void RadioButton::RefreshActive() {
  if (trueOption) trueOption->SetActive(m_IsTrue_);
  if (falseOption) falseOption->SetActive(!m_IsTrue_);
}
