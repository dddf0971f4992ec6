// What the components of one object, taken together, say about how it is drawn and hit.
#pragma once

#include <map>

#include "engine/scene/component.h"

namespace engine {

class Graphic;
class VertexTint;

struct Appearance {
  static Appearance Of(const SceneObject& object) {
    Appearance appearance;
    for (const auto& component : object.ownedComponents()) {
      if (component->enabled()) component->Present(appearance);
    }
    return appearance;
  }

  const Graphic* graphic = nullptr;
  const VertexTint* vertexTint = nullptr;
  bool showGraphic = true;

  // The rest applies to its descendants as well.
  Color tint;
  float drawScale = 1;  ///< About its centre, and only to the eye.
  bool takesPointer = true;
  std::optional<int> sortingOrder;  ///< Set on a canvas.
  bool clipsToRect = false;
  bool clipsToGraphic = false;
};

/// The canvases that a walk over the scene has put off, each with what it inherits from its parent.
template <class Inherited>
class LiftedCanvases {
 public:
  /// Whether the walk must skip `object` for now.
  bool PutOff(const SceneObject& object, const Appearance& look, const Inherited& inherited) {
    if (!look.sortingOrder || &object == current_) return false;
    waiting_.emplace(*look.sortingOrder, std::pair(&object, inherited));
    return true;
  }

  /// Calls `walk(object, inherited)` for each, lowest first, and for those that it finds on its way.
  void WalkEach(const auto& walk) {
    while (!waiting_.empty()) {
      const auto [object, inherited] = waiting_.extract(waiting_.begin()).mapped();
      current_ = object;
      walk(*object, inherited);
    }
  }

 private:
  std::multimap<int, std::pair<const SceneObject*, Inherited>> waiting_;
  const SceneObject* current_ = nullptr;
};

}  // namespace engine
