// Polled pointer input, and what the back key does.
#pragma once

#include "engine/prelude.h"

enum class DeviceOrientation : uint8_t { Portrait };

/// `index` is a mouse button: 0 left, 1 right, 2 middle. A finger counts as the left one.
class InputUtils {
 public:
  static bool OnPress(int index);
  static bool OnHeld(int index);
  static bool OnLift(int index);
  static Vec2 GetTouchPosition(int index);
  static Vec2 GetTouchDeltaPosition(int index);
  static int GetTouchCount();
  /// The canvas stands upright whatever the window's shape.
  static DeviceOrientation GetDeviceOrientation() { return DeviceOrientation::Portrait; }

  /// Once a frame: answers the back key, unless a popup does.
  static void GetTouchEscape();
  /// Closes the choice or alert on show, or else the newest screen. On the hub, a second press quits.
  static void GoBack();

  /// A shown popup that answers the back key itself claims it. The newest claim holds.
  static void ClaimBack(Component& popup, bool claims);
  static bool HoldsBack(const Component& popup);
  static bool ProhibitDeviceBack();
};
