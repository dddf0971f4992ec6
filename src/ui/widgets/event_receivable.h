// The slots of an object's pointer receivers, which are added when they are first asked for.
//
//   EventReceivable::OnDown(cell) += Bind(this, &TeachGrid::Press);
//   EventReceivable::OnDown(cell).Remove(this);
#pragma once

#include "ui/widgets/event_receiver.h"

namespace EventReceiver {

// Reaches the slots of one object without the caller handling its receivers. Click, enter, exit,
// down, up and long press come from the clickable receiver, the drag events and drop from the
// draggable one. Asking for a slot is enough to add the receiver, even if only to remove a
// handler.
class EventReceivable {
 public:
  /// A scene object, or a component that stands for its object.
  struct Target {
    // These constructors are implicit on purpose of the calls: a scene object, a component, a
    // pointer or a Ref can be passed as it is. The last two are dereferenced at once, so they must
    // not be null.
    Target(SceneObject& target) : object(target) {}
    Target(const Component& component) : object(component.object()) {}
    Target(const Component* component) : Target(*component) {}
    template <class T>
    Target(const Ref<T>& target) : Target(*target) {}

    SceneObject& object;
  };

  static PointerSlot& OnClick(Target target) { return Clickable(target).OnClickAction; }
  // A count of 1 gives the OnClick slot, and 0 throws. Use the reference at once, since a later
  // call with a higher count resizes the list it lies in.
  static PointerSlot& OnMultipleClick(Target target, uint8_t clickCount) {
    return Clickable(target).MultipleClick(clickCount);
  }
  static PointerSlot& OnEnter(Target target) { return Clickable(target).OnEnterAction; }
  static PointerSlot& OnExit(Target target) { return Clickable(target).OnExitAction; }
  static PointerSlot& OnDown(Target target) { return Clickable(target).OnDownAction; }
  static PointerSlot& OnUp(Target target) { return Clickable(target).OnUpAction; }
  static LongPressSlot& OnLongPress(Target target) { return Clickable(target).OnLongPressAction; }
  // Returns the flag itself, so the caller sets it by assigning to the result.
  static bool& BlockOnClickIfOnLongPressTriggered(Target target) {
    return Clickable(target).BlockOnClickIfOnLongPressTriggered;
  }

  static PointerSlot& OnInitializePotentialDrag(Target target) {
    return Draggable(target).OnInitializePotentialDragAction;
  }
  static PointerSlot& OnBeginDrag(Target target) { return Draggable(target).OnBeginDragAction; }
  static PointerSlot& OnDrag(Target target) { return Draggable(target).OnDragAction; }
  static PointerSlot& OnEndDrag(Target target) { return Draggable(target).OnEndDragAction; }
  static PointerSlot& OnDrop(Target target) { return Draggable(target).OnDropAction; }
  static bool& RayCastNotAllowedWhileDragging(Target target) {
    return Draggable(target).RaycastNotAllowedWhileDragging;
  }

  /// Of all the object's receivers together. It adds none.
  static Types EventReceivedTypes(Target target) {
    // Looks at the object's own components, not at its children. One receiver with a click handler
    // and another with a drag handler give Click | Drag; an object without receivers gives None.
    Types types = Types::None;
    for (const auto& component : target.object.ownedComponents()) {
      if (const auto receiver = Ref(component.get()).As<EventReceiver>()) {
        types = types | receiver->EventReceivedTypes();
      }
    }
    return types;
  }

 private:
  static ClickableEventReceiver& Clickable(Target target) {
    return *target.object.GetOrAdd<ClickableEventReceiver>();
  }
  static DraggableEventReceiver& Draggable(Target target) {
    return *target.object.GetOrAdd<DraggableEventReceiver>();
  }
};

}  // namespace EventReceiver

using EventReceiver::EventReceivable;
