// The picker of how long to play before the rest reminder speaks.
#pragma once

#include "framework/node.h"

class TimeClockTipNode : public Node {
 public:
  /// Runs when the picker sets a time, and when it closes. The last screen to set it wins.
  static Action& resetAction() { return Shared<State>().resetAction; }

 private:
  struct State {
    Action resetAction;
  };

  TEMPLATE_FIELDS(TimeClockTipNode, Node)
};
