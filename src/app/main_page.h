// A page for developers, which the game never opens: C asks whether the tutorial is done, and S counts one.
#pragma once

#include "framework/page.h"

class MainPage : public Page {
 protected:
  void Update() override;
  double NextWork() const override { return INFINITY; }  // It answers keys only.

  TEMPLATE_FIELDS(MainPage, Page)
};
