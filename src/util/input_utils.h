// Polled pointer input. What the back key does is framework/back_key.h's.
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
};
