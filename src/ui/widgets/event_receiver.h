// Pointer callbacks that get the event as well as the object. Callers reach them through event_receivable.h.
#pragma once

#include <deque>

#include "engine/prelude.h"

namespace EventReceiver {

enum class EventReceivedTypes : uint16_t {
  None = 0,
  Click = 1,
  MultipleClick = 2,
  Enter = 4,
  Exit = 8,
  Down = 16,
  Up = 32,
  LongPress = 64,
  InitializePotentialDrag = 128,
  BeginDrag = 256,
  Drag = 512,
  EndDrag = 1024,
  Drop = 2048,
};
using Types = EventReceivedTypes;

constexpr Types operator|(Types a, Types b) { return Types(uint16_t(a) | uint16_t(b)); }

using PointerSlot = Event<Ref<SceneObject>, const PointerEvent&>;
/// A long press comes from the clock, so there is no event to go with it.
using LongPressSlot = Event<Ref<SceneObject>>;

class EventReceiver : public Component, public PointerHandler {
 public:
  /// The events for which it has a handler.
  virtual Types EventReceivedTypes() const = 0;

 protected:
  EventReceiver(std::initializer_list<PointerAction> actions) : PointerHandler(actions) {}

  TEMPLATE_FIELDS(EventReceiver, Component)
};

class ClickableEventReceiver : public EventReceiver {
 public:
  static constexpr double LongPressThreshold = 0.8;

  ClickableEventReceiver();

  /// The slot for that many clicks in a row. Throws `std::out_of_range` for 0.
  PointerSlot& MultipleClick(uint8_t clickCount);

  Types EventReceivedTypes() const override;
  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override { OnEnterAction(object(), event); }
  void OnPointerExit(const PointerEvent& event) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  PointerSlot OnClickAction;
  /// From the double click on. A deque, since callers keep references to its slots.
  std::deque<PointerSlot> OnMultipleClickActions;
  PointerSlot OnEnterAction, OnExitAction, OnDownAction, OnUpAction;
  LongPressSlot OnLongPressAction;
  bool BlockOnClickIfOnLongPressTriggered = false;

 protected:
  void Update() override;
  double NextWork() const override {
    return pointerIn_ && !onLongPressActionTriggered_ ? timeOnDown_ + LongPressThreshold : INFINITY;
  }
  void OnDisable() override { pointerIn_ = false; }

 private:
  double timeOnDown_ = 0;
  bool pointerIn_ = false;
  bool onLongPressActionTriggered_ = false;
  size_t clickCount_ = 0;

  TEMPLATE_FIELDS(ClickableEventReceiver, EventReceiver, BlockOnClickIfOnLongPressTriggered)
};

class DraggableEventReceiver : public EventReceiver {
 public:
  DraggableEventReceiver();

  Types EventReceivedTypes() const override;
  /// Every press may become a drag.
  virtual void OnInitializePotentialDrag(const PointerEvent& event) {
    OnInitializePotentialDragAction(object(), event);
  }
  void OnPointerDown(const PointerEvent& event) override { OnInitializePotentialDrag(event); }
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override { OnDragAction(object(), event); }
  void OnEndDrag(const PointerEvent& event) override;
  void OnDrop(const PointerEvent& event) override { OnDropAction(object(), event); }

  PointerSlot OnInitializePotentialDragAction, OnBeginDragAction, OnDragAction, OnEndDragAction, OnDropAction;
  /// While it is dragged, the pointer hits what lies under it.
  bool RaycastNotAllowedWhileDragging = false;

 protected:
  void OnDisable() override { RestoreRaycasts(); }

 private:
  void RestoreRaycasts();

  std::vector<Ref<Graphic>> raycastTargets_;

  TEMPLATE_FIELDS(DraggableEventReceiver, EventReceiver, RaycastNotAllowedWhileDragging)
};

}  // namespace EventReceiver
