// The label of a shop item's state: its price, or how to earn it.
#pragma once

#include "framework/multilingual_text.h"

class StateText : public Component {
 public:
  void SetValue(std::string_view str) { text->SetText(str); }

  Ref<MultilingualText> text;

  TEMPLATE_FIELDS(StateText, Component, text)
};
