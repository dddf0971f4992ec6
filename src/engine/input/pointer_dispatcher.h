// Turns the pointer's moves and presses into events for the objects under it.
#pragma once

#include <vector>

#include "engine/input/pointer_handler.h"

namespace engine {

class PointerDispatcher {
 public:
  void Move(Vec2 position);
  void Press();
  /// A cancelled press ends like any other, but clicks and drops nothing.
  void Release(bool cancelled);
  void Wheel(Vec2 notches);

  const PointerEvent& state() const { return event_; }

 private:
  void Hover(const Ref<SceneObject>& hit);
  void BeginDrag();
  void Send(const Ref<SceneObject>& target, PointerAction action) const;

  PointerEvent event_;
  std::vector<Ref<SceneObject>> hovered_;  ///< The object under the pointer, then its ancestors.
  Ref<SceneObject> pressHit_;
  Ref<SceneObject> pressed_;
  Ref<SceneObject> clickable_;
  bool down_ = false;
  bool pastThreshold_ = false;
};

}  // namespace engine
