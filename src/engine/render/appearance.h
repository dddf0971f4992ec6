// What the components of one object, taken together, say about how it is drawn and hit.
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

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
  /// Its subtree moves as one, as a list's scrolling rows: it is placed on whole pixels, and what it paints
  /// is a sheet of the frame (`DrawList::Sheet`), which the renderer may keep and lay down where it moves.
  bool movesAsOne = false;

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

/// What a walk over the scene may pass over, since something that it reaches later hides it: every subtree
/// that comes before the hider in the walk and does not hold it. The walk says whether the hider, once
/// reached, still hides all, and walks again in full when it does not.
class Beneath {
 public:
  /// Nothing is passed over while a canvas may lift a part of a subtree above the hider.
  explicit Beneath(const SceneObject* hider) : hider_(Canvas::live() == 0 ? hider : nullptr) {
    for (const SceneObject* at = hider_; at; at = at->parent().get()) path_.push_back(at);
  }

  bool passing() const { return hider_ != nullptr; }
  bool reached() const { return reached_; }
  bool Passes(const SceneObject& object) const {
    return hider_ && !reached_ && std::ranges::find(path_, &object) == path_.end();
  }
  /// Whether `object` is the hider, reached for the first time.
  bool Reaches(const SceneObject& object) {
    if (&object != hider_ || reached_) return false;
    reached_ = true;
    return true;
  }

 private:
  const SceneObject* hider_;
  std::vector<const SceneObject*> path_;  ///< From the hider up to the root.
  bool reached_ = false;
};

}  // namespace engine
