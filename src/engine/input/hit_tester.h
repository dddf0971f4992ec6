// Finds the topmost graphic at a point. Made once, it answers for many points, until the scene changes: the
// one of the scene is kept while nothing that it may hit changes, as between the moves of a pointer over a
// still screen or over cells whose marks alone move, since making one walks the whole scene.
#pragma once

#include <vector>

#include "engine/render/appearance.h"

namespace engine {

class Graphic;

class HitTester {
 public:
  HitTester();
  /// One for the scene as it is now. Another thing that asks for it may make it anew, so it is asked no
  /// more once a handler has run.
  static const HitTester& OfTheScene();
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
