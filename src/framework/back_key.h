// What the back key does: it closes the choice or alert on show, a popup that claims it, or else the newest
// screen.
#pragma once

#include "engine/prelude.h"

class BackKey {
 public:
  /// Once a frame: answers the back key, unless a popup does.
  static void GetTouchEscape();
  /// Closes the choice or alert on show, or else the newest screen. On the hub, a second press quits.
  static void GoBack();

  /// A shown popup that answers the back key itself claims it. The newest claim holds.
  static void ClaimBack(Component& popup, bool claims);
  /// Whether the popup's claim is the newest, and so the one that answers the back key.
  static bool HoldsBack(const Component& popup);
  /// Whether any popup claims the back key, which then leaves the tips and the screens alone.
  static bool ProhibitDeviceBack();
};
