// The level screen: the current country's areas, side by side.
#pragma once

#include "framework/node.h"

class LevelNode : public Node {
 public:
  void ShowPages(bool show) { main->SetActive(show); }

  TEMPLATE_FIELDS(LevelNode, Node)
};
