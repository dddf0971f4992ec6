// A popup with the rules of the puzzle. The settings screen holds one, but no button leads to it.
#pragma once

#include "engine/prelude.h"

class HelpTip : public Component {
 public:
  void Open() { object().SetActive(true); }
  void Hide() { object().SetActive(false); }

  TEMPLATE_FIELDS(HelpTip, Component)
};
