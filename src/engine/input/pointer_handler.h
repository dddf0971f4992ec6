// How a component hears the pointer. An event bubbles from the object under the pointer to the nearest
// one that handles it, and reaches all the handlers there.
#pragma once

#include <initializer_list>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class SceneObject;

enum class PointerAction : uint8_t { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Drop, Wheel };

/// Positions are in world space.
struct PointerEvent {
  Vec2 position{0};
  Vec2 delta{0};  ///< Since the event before.
  Vec2 pressPosition{0};
  Vec2 wheel{0};  ///< In notches, positive away from the player.
  bool dragging = false;
  Ref<SceneObject> hit;      ///< The topmost graphic under the pointer.
  Ref<SceneObject> dragged;  ///< The object that gets this press's drag events.
};

/// A second base for a component. It names the actions it handles, and overrides their methods.
class PointerHandler {
 public:
  bool Handles(PointerAction action) const { return actions_ >> static_cast<int>(action) & 1; }
  /// False leaves a drag that starts out in `direction` to a handler further up, if there is one.
  virtual bool WantsDrag(Vec2 direction) const { return true; }

  virtual void OnPointerEnter(const PointerEvent& event) {}
  virtual void OnPointerExit(const PointerEvent& event) {}
  virtual void OnPointerDown(const PointerEvent& event) {}
  /// Goes to the object that was pressed, wherever the pointer is.
  virtual void OnPointerUp(const PointerEvent& event) {}
  virtual void OnPointerClick(const PointerEvent& event) {}
  virtual void OnBeginDrag(const PointerEvent& event) {}
  virtual void OnDrag(const PointerEvent& event) {}
  virtual void OnEndDrag(const PointerEvent& event) {}
  virtual void OnDrop(const PointerEvent& event) {}
  virtual void OnWheel(const PointerEvent& event) {}

 protected:
  PointerHandler(std::initializer_list<PointerAction> actions) {
    for (const PointerAction action : actions) actions_ |= 1u << static_cast<int>(action);
  }
  ~PointerHandler() = default;

 private:
  unsigned actions_ = 0;
};

}  // namespace engine
