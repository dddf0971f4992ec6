// Finds the topmost graphic at a point. Made once, it answers for many points, until the scene changes.
#pragma once

#include <vector>

#include "engine/render/appearance.h"

namespace engine {

class Graphic;

class HitTester {
 public:
  HitTester();
  Ref<SceneObject> At(Vec2 world) const;

 private:
  struct Target {
    const Graphic* graphic;
    Transform toWorld;
    Rect bounds;
    Rect reach;  ///< In world space, cut by the masks above it.
  };

  void Collect(const SceneObject& object, const Target& parent);

  std::vector<Target> targets_;
  LiftedCanvases<Target> lifted_;
};

}  // namespace engine
