// Looking into the scene while debugging, and turning objects towards a point. Points are in world space.
#pragma once

#include <string>

#include "engine/prelude.h"

namespace Util {

class SceneUtils {
 public:
  static std::string FullHierarchy(const Ref<SceneObject>& transform);
  /// Its size as scaled on the screen; zero when there is none.
  static Vec2 RectTransformStates(const Ref<SceneObject>& transform);

  /// Thin lines above everything, for `duration` seconds: a square around a point, an upright and a level
  /// line.
  static void DrawPoint(Vec2 point, Color color, float boundSize, float duration);
  static void DrawX(float x, Color color, float duration);
  static void DrawY(float y, Color color, float duration);

  /// Each call turns it by one frame's worth. These two aim its forward axis.
  static void LookTowards3D(SceneObject& transform, Vec3 targetPosition, Vec3 upwards,
                            float degreesPerSecond);
  static void LookAway3D(SceneObject& transform, Vec3 targetPosition, Vec3 upwards, float degreesPerSecond);
  /// These two keep it flat and aim its up axis.
  static void LookTowardsUI(SceneObject& transform, Vec2 targetPosition, float degreesPerSecond);
  static void LookAwayUI(SceneObject& transform, Vec2 targetPosition, float degreesPerSecond);
};

}  // namespace Util
