// A hand that shows where to mark: it passes over the cells of its step a few times, and then rests.
#pragma once

#include "engine/prelude.h"

class TeachFinger : public Component {
 protected:
  void OnEnable() override { StartRoutine(Trace()); }

 private:
  Routine Trace();

  TEMPLATE_FIELDS(TeachFinger, Component)
};
