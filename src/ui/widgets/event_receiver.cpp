/*
 * Turns pointer events into calls of the slots that other code has bound. The clickable receiver
 * keeps the state of the current press, from which it tells rows of clicks and long presses;
 * Update watches for the latter. The draggable receiver can also take the graphics below it out of
 * raycasts during a drag, and remembers which ones to give back.
 */
#include "ui/widgets/event_receiver.h"

namespace EventReceiver {
namespace {

/// A press this soon after the one before continues a row of clicks.
constexpr double kClickInterval = 0.3;

template <class Slot>
Types IfBound(const Slot& slot, Types type) {
  return slot ? type : Types::None;
}

}  // namespace

REGISTER_COMPONENT(ClickableEventReceiver);
REGISTER_COMPONENT(DraggableEventReceiver);

ClickableEventReceiver::ClickableEventReceiver()
    : EventReceiver({PointerAction::Click, PointerAction::Enter, PointerAction::Exit, PointerAction::Down,
                     PointerAction::Up}) {}

PointerSlot& ClickableEventReceiver::MultipleClick(uint8_t clickCount) {
  if (clickCount == 0) throw std::out_of_range("请传入大于 0 的值。");
  if (clickCount == 1) return OnClickAction;
  // Slots start at the double click: count 2 lies at index 0, and asking for 4 first makes room
  // for three slots.
  if (OnMultipleClickActions.size() < clickCount - 1u) OnMultipleClickActions.resize(clickCount - 1);
  return OnMultipleClickActions[clickCount - 2];
}

Types ClickableEventReceiver::EventReceivedTypes() const {
  Types types = IfBound(OnClickAction, Types::Click) | IfBound(OnEnterAction, Types::Enter) |
                IfBound(OnExitAction, Types::Exit) | IfBound(OnDownAction, Types::Down) |
                IfBound(OnUpAction, Types::Up) | IfBound(OnLongPressAction, Types::LongPress);
  for (const PointerSlot& slot : OnMultipleClickActions) types = types | IfBound(slot, Types::MultipleClick);
  return types;
}

void ClickableEventReceiver::OnPointerClick(const PointerEvent& event) {
  // A click that a long press blocks still counts towards the row.
  ++clickCount_;
  if (onLongPressActionTriggered_ && BlockOnClickIfOnLongPressTriggered) return;
  OnClickAction(object(), event);
  // The plain click slot has run already, so a double click calls both it and the slot for 2.
  if (clickCount_ >= 2 && clickCount_ - 2 < OnMultipleClickActions.size()) {
    OnMultipleClickActions[clickCount_ - 2](object(), event);
  }
}

void ClickableEventReceiver::OnPointerExit(const PointerEvent& event) {
  pointerIn_ = false;
  OnExitAction(object(), event);
}

void ClickableEventReceiver::OnPointerDown(const PointerEvent& event) {
  // The gap is measured from press to press. Presses at 0, 0.2 and 0.45 seconds form one row of
  // three, since neither gap exceeds 0.3.
  if (Clock::RealTime() - timeOnDown_ > kClickInterval) clickCount_ = 0;
  timeOnDown_ = Clock::RealTime();
  pointerIn_ = true;
  onLongPressActionTriggered_ = false;
  OnDownAction(object(), event);
}

void ClickableEventReceiver::OnPointerUp(const PointerEvent& event) {
  pointerIn_ = false;
  OnUpAction(object(), event);
}

void ClickableEventReceiver::Update() {
  if (!pointerIn_ || onLongPressActionTriggered_) return;
  // The flag is set before the action runs and stays set until the next press, so a long press
  // fires once however long it is held.
  onLongPressActionTriggered_ = Clock::RealTime() - timeOnDown_ > LongPressThreshold;
  if (onLongPressActionTriggered_) OnLongPressAction(object());
}

DraggableEventReceiver::DraggableEventReceiver()
    : EventReceiver({PointerAction::Down, PointerAction::BeginDrag, PointerAction::Drag,
                     PointerAction::EndDrag, PointerAction::Drop}) {}

Types DraggableEventReceiver::EventReceivedTypes() const {
  return IfBound(OnInitializePotentialDragAction, Types::InitializePotentialDrag) |
         IfBound(OnBeginDragAction, Types::BeginDrag) | IfBound(OnDragAction, Types::Drag) |
         IfBound(OnEndDragAction, Types::EndDrag) | IfBound(OnDropAction, Types::Drop);
}

void DraggableEventReceiver::OnBeginDrag(const PointerEvent& event) {
  OnBeginDragAction(object(), event);
  // Tested after the action, which may itself set the flag or disable this receiver.
  if (!RaycastNotAllowedWhileDragging || !activeAndEnabled()) return;
  for (const Ref<Graphic>& graphic : object().GetAllInChildren<Graphic>(/*includeInactive=*/true)) {
    // Graphics that were off already are not noted, so the end of the drag does not switch them
    // on.
    if (!graphic->raycastTarget()) continue;
    graphic->SetRaycastTarget(false);
    raycastTargets_.push_back(graphic);
  }
}

void DraggableEventReceiver::OnEndDrag(const PointerEvent& event) {
  OnEndDragAction(object(), event);
  RestoreRaycasts();
}

void DraggableEventReceiver::RestoreRaycasts() {
  // Taking the list out first makes a second call do nothing. A graphic destroyed during the drag
  // is skipped.
  for (const Ref<Graphic>& graphic : std::exchange(raycastTargets_, {})) {
    if (graphic) graphic->SetRaycastTarget(true);
  }
}

}  // namespace EventReceiver
