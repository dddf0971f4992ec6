/*
 * Walks the scene from its root into a flat list of the graphics that take the pointer, then
 * answers a point by searching that list from its end. The walk hands bounds, transform and
 * clipped reach down from parent to child. Canvases that it puts off are walked after the rest, so
 * their graphics come later in the list and win.
 */
#include "engine/input/hit_tester.h"

#include <optional>

#include "engine/render/appearance.h"
#include "engine/scene/scene.h"
#include "engine/shared.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

struct Kept {
  std::optional<HitTester> tester;
  uint64_t changes = 0;
};

}  // namespace

const HitTester& HitTester::OfTheScene() {
  Kept& kept = Shared<Kept>();
  const uint64_t changes = Scene::Current().hitChanges();
  if (!kept.tester || kept.changes != changes) {
    kept.tester.emplace();
    kept.changes = changes;
  }
  return *kept.tester;
}

HitTester::HitTester() {
  const SceneObject& root = Scene::Current().root();
  Collect(root, {.reach = root.rect().bounds()});
  lifted_.WalkEach([this](const SceneObject& canvas, const Target& parent) { Collect(canvas, parent); });
}

void HitTester::Collect(const SceneObject& object, const Target& parent) {
  const Appearance look = Appearance::Of(object);
  if (!look.takesPointer || lifted_.PutOff(object, look, parent)) return;
  Target own{look.graphic, parent.toWorld * object.rect().ToParent(parent.bounds),
             object.rect().BoundsWithin(parent.bounds), parent.reach};
  // Listed before the object's own mask narrows the reach, so its padding may stick out past that
  // mask, and before its children, so they win over it.
  if (look.graphic && look.graphic->raycastTarget()) {
    const Rect padded = own.bounds.Grown(look.graphic->hitPadding());
    targets_.push_back(
        {look.graphic, own.toWorld, padded, own.reach.Intersection(own.toWorld.Bounds(padded))});
  }
  if (look.clipsToRect || look.clipsToGraphic)
    own.reach = own.reach.Intersection(own.toWorld.Bounds(own.bounds));
  if (own.reach.empty()) return;
  object.VisitActiveChildren([&](const SceneObject& child) { Collect(child, own); });
}

Ref<SceneObject> HitTester::At(Vec2 world) const {
  for (auto target = targets_.rbegin(); target != targets_.rend(); ++target) {
    // The reach is a cheap upright box in world space. A turned graphic fills only part of it, so
    // the test in local space decides.
    if (!target->reach.Contains(world)) continue;
    const std::optional<Transform> toLocal = target->toWorld.Inverse();
    if (!toLocal) continue;
    const Vec2 local = toLocal->Point(world);
    if (target->bounds.Contains(local) && target->graphic->Hits(local)) return target->graphic->object();
  }
  return nullptr;
}

}  // namespace engine
