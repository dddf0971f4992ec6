/*
 * Draws temporary debug lines, measures objects on the screen and turns objects towards or away
 * from a point. Each line is an image object that a routine on the root host removes when its time
 * is over. The four turning methods differ only in the forward and up vectors they hand to Turn,
 * which compares world rotations and writes back local angles.
 */
#include "util/scene_utils.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "util/root_host.h"

namespace Util {
namespace {

constexpr float kHalfLineWidth = 1;
constexpr Vec3 kForward(0, 0, 1);

Routine ShowLine(Rect line, Color color, float duration) {
  const Ref<SceneObject> object = SceneObject::Create("DebugLine");
  const Ref<engine::Image> image = object->Add<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(false);
  // A level or upright line spans a rect without height or width, so it is grown to have an area
  // to paint.
  object->rect().SetSize(line.Grown(kHalfLineWidth).size());
  object->rect().SetPosition(line.center());
  co_yield engine::Wait::Seconds(duration);
  if (object) object->Destroy();
}

void DrawLine(Vec2 from, Vec2 to, Color color, float duration) {
  RootHost().StartRoutine(ShowLine({from, to}, color, duration));
}

Vec2 ScreenSize() { return engine::Scene::Current().root().rect().size(); }

// Multiplies the local rotations from the topmost parent down; a null object ends the recursion
// with the identity, written w first.
glm::quat WorldRotation(const Ref<SceneObject>& object) {
  if (!object) return {1, 0, 0, 0};
  const Vec3 angles = glm::radians(object->rect().eulerAngles());
  return WorldRotation(object->parent()) * glm::quat_cast(glm::eulerAngleYXZ(angles.y, angles.x, angles.z));
}

void Turn(SceneObject& object, Vec3 forward, Vec3 up, float degreesPerSecond) {
  if (glm::cross(up, forward) == Vec3(0)) return;  // No rotation is defined by these.
  const glm::quat from = WorldRotation(object), to = glm::quatLookAtLH(glm::normalize(forward), up);
  // A quaternion and its negative are the same rotation, hence abs; the clamp keeps rounding from
  // handing acos more than 1. A dot of 0.7071 is 45 degrees, doubled to 90.
  const float apart = glm::degrees(2 * std::acos(Clamp01(std::abs(glm::dot(from, to)))));
  const float step = degreesPerSecond * Clock::DeltaTime();
  // Landing on the target within one step prevents overshoot and a division by zero. With 90
  // degrees left and a step of 18, slerp goes 0.2 of the way.
  const glm::quat turned = apart <= std::abs(step) ? to : glm::slerp(from, to, step / apart);

  Vec3 angles;
  // Undoing the parent's rotation leaves the local one, whose angles must come out in the same YXZ
  // order in which WorldRotation reads them.
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::inverse(WorldRotation(object.parent())) * turned), angles.y,
                            angles.x, angles.z);
  object.rect().SetEulerAngles(glm::degrees(angles));
}

Vec3 Towards(const SceneObject& object, Vec3 target) {
  return target - Vec3(object.rect().position(), object.rect().localPosition().z);
}

}  // namespace

std::string SceneUtils::FullHierarchy(const Ref<SceneObject>& transform) {
  return transform ? transform->path() : "[WARNING] This transform is null!";
}

Vec2 SceneUtils::RectTransformStates(const Ref<SceneObject>& transform) {
  Vec2 size = transform ? transform->rect().size() : Vec2(0);
  // Starts at the object itself: 100 wide at scale 0.5 under a parent at 0.5 gives 25.
  for (Ref<SceneObject> above = transform; above; above = above->parent())
    size *= Vec2(above->rect().localScale());
  return size;
}

void SceneUtils::DrawPoint(Vec2 point, Color color, float boundSize, float duration) {
  const Vec2 low = point - boundSize, high = point + boundSize;
  for (const Vec2& corner : {Vec2(low.x, high.y), Vec2(high.x, low.y)}) {
    DrawLine(low, corner, color, duration);
    DrawLine(corner, high, color, duration);
  }
}

void SceneUtils::DrawX(float x, Color color, float duration) {
  DrawLine({x, 0}, {x, ScreenSize().y}, color, duration);
}
void SceneUtils::DrawY(float y, Color color, float duration) {
  DrawLine({0, y}, {ScreenSize().x, y}, color, duration);
}

void SceneUtils::LookTowards3D(SceneObject& transform, Vec3 targetPosition, Vec3 upwards,
                               float degreesPerSecond) {
  Turn(transform, Towards(transform, targetPosition), upwards, degreesPerSecond);
}

void SceneUtils::LookAway3D(SceneObject& transform, Vec3 targetPosition, Vec3 upwards,
                            float degreesPerSecond) {
  Turn(transform, -Towards(transform, targetPosition), upwards, degreesPerSecond);
}

void SceneUtils::LookTowardsUI(SceneObject& transform, Vec2 targetPosition, float degreesPerSecond) {
  // The z part of this up vector has no effect, since only what lies across the forward axis
  // counts, so the object stays flat.
  Turn(transform, kForward, Towards(transform, {targetPosition, 0}), degreesPerSecond);
}

void SceneUtils::LookAwayUI(SceneObject& transform, Vec2 targetPosition, float degreesPerSecond) {
  Turn(transform, kForward, -Towards(transform, {targetPosition, 0}), degreesPerSecond);
}

}  // namespace Util
