/*
 * Follows one pointer through hover, press, drag and release, and sends each step to the nearest
 * object, from the one hit upwards, that handles it. A press remembers what was hit and who should
 * get the up and the click; a move past the threshold may hand the press over to a drag target;
 * the release settles whatever is left. One event record is shared by all the calls, so its fields
 * are set before a send and cleared after it.
 */
#include "engine/input/pointer_dispatcher.h"

#include "engine/input/hit_tester.h"
#include "engine/log.h"
#include "engine/scene/component.h"

namespace engine {
namespace {

constexpr float kDragThreshold = 18;
/// A pressed pointer is followed in steps this long, so that a fast stroke skips no cell.
constexpr float kTraceStep = 10;

using Method = void (PointerHandler::*)(const PointerEvent&);
// Indexed by the value of PointerAction, so the order here must match that enum.
constexpr Method kMethods[] = {
    &PointerHandler::OnPointerEnter, &PointerHandler::OnPointerExit,  &PointerHandler::OnPointerDown,
    &PointerHandler::OnPointerUp,    &PointerHandler::OnPointerClick, &PointerHandler::OnBeginDrag,
    &PointerHandler::OnDrag,         &PointerHandler::OnEndDrag,      &PointerHandler::OnDrop,
    &PointerHandler::OnWheel,
};

std::vector<std::pair<Component*, PointerHandler*>> HandlersOn(const SceneObject& object,
                                                               PointerAction action) {
  std::vector<std::pair<Component*, PointerHandler*>> found;
  for (const auto& component : object.ownedComponents()) {
    auto* handler = dynamic_cast<PointerHandler*>(component.get());
    if (handler && handler->Handles(action) && component->activeAndEnabled())
      found.emplace_back(component.get(), handler);
  }
  return found;
}

Ref<SceneObject> Nearest(Ref<SceneObject> object, PointerAction action) {
  while (object && HandlersOn(*object, action).empty()) object = object->parent();
  return object;
}

Ref<SceneObject> DragTarget(const Ref<SceneObject>& hit, Vec2 direction) {
  const Ref<SceneObject> nearest = Nearest(hit, PointerAction::Drag);
  // Climbs until all the drag handlers on an object want the direction. If a sideways drag starts
  // in a list that refuses it, a pager further up that accepts it gets the drag; if all refuse,
  // the nearest gets it after all.
  for (Ref<SceneObject> object = nearest; object; object = Nearest(object->parent(), PointerAction::Drag)) {
    const auto wants = [&](const auto& found) { return found.second->WantsDrag(direction); };
    if (std::ranges::all_of(HandlersOn(*object, PointerAction::Drag), wants)) return object;
  }
  return nearest;
}

}  // namespace

void PointerDispatcher::Send(const Ref<SceneObject>& target, PointerAction action) const {
  if (!target) return;
  // Raw pointers are safe here: what a handler destroys stays in memory until the frame is over.
  for (const auto& [component, handler] : HandlersOn(*target, action)) {
    try {
      // Asked again here, since a handler called earlier in this loop may have switched this
      // component off.
      if (component->activeAndEnabled()) (handler->*kMethods[static_cast<int>(action)])(event_);
    } catch (...) {
      LogCurrentException("a pointer handler on " + component->object().path());
    }
  }
}

void PointerDispatcher::Hover(const Ref<SceneObject>& hit) {
  event_.hit = hit;
  std::vector<Ref<SceneObject>> chain;
  for (Ref<SceneObject> object = hit; object; object = object->parent()) chain.push_back(object);
  // The new chain is stored before anything is sent. Objects in both chains hear nothing, so
  // moving between two children of one parent sends the parent neither an exit nor an enter.
  const std::vector<Ref<SceneObject>> before = std::exchange(hovered_, chain);
  for (const Ref<SceneObject>& object : before) {
    if (std::ranges::count(chain, object) == 0) Send(object, PointerAction::Exit);
  }
  for (const Ref<SceneObject>& object : chain) {
    if (std::ranges::count(before, object) == 0) Send(object, PointerAction::Enter);
  }
}

void PointerDispatcher::Move(Vec2 position) {
  const Vec2 from = std::exchange(event_.position, position);
  event_.delta = position - from;
  if (position == from) return;

  const HitTester& tester = HitTester::OfTheScene();
  // While pressed, 35 units give 3 + 1 = 4 steps of 8.75. The cap holds a huge jump to 501 steps,
  // which are then longer than kTraceStep.
  const int steps = down_ ? static_cast<int>(std::min(Length(event_.delta) / kTraceStep, 500.0f)) + 1 : 1;
  // All hits are gathered before any handler runs, because a handler may change the scene and have
  // the shared tester made anew.
  std::vector<Ref<SceneObject>> crossed;
  for (int i = 1; i <= steps; ++i) {
    const Ref<SceneObject> hit = tester.At(Lerp(from, position, float(i) / float(steps)));
    if (crossed.empty() || crossed.back() != hit) crossed.push_back(hit);
  }
  for (const Ref<SceneObject>& hit : crossed) Hover(hit);

  // Measured from the press, not from the last move, so slow moves add up to a drag too.
  if (down_ && !pastThreshold_ && Length(position - event_.pressPosition) >= kDragThreshold) BeginDrag();
  if (event_.dragging) Send(event_.dragged, PointerAction::Drag);
}

void PointerDispatcher::BeginDrag() {
  // Set even when no drag target is found, so that a press looks for one only once.
  pastThreshold_ = true;
  event_.dragged = DragTarget(pressHit_, event_.position - event_.pressPosition);
  if (!event_.dragged) return;
  event_.dragging = true;
  // A drag that goes to another object ends the press on the first one now. With `pressed_` and
  // `clickable_` null, the release sends it neither a second up nor a click. A drag on the pressed
  // object itself can still end in a click.
  if (pressed_ != event_.dragged) {
    clickable_ = nullptr;
    Send(std::exchange(pressed_, nullptr), PointerAction::Up);
  }
  Send(event_.dragged, PointerAction::BeginDrag);
}

void PointerDispatcher::Press() {
  if (down_) Release(/*cancelled=*/true);
  // The scene may have changed under a still pointer, so the hover is renewed first; it also sets
  // the hit that the press starts from.
  Hover(HitTester::OfTheScene().At(event_.position));
  down_ = true;
  pastThreshold_ = false;
  event_.pressPosition = event_.position;
  event_.delta = {0, 0};
  pressHit_ = event_.hit;
  clickable_ = Nearest(pressHit_, PointerAction::Click);
  pressed_ = Nearest(pressHit_, PointerAction::Down);
  Send(pressed_, PointerAction::Down);
}

void PointerDispatcher::Release(bool cancelled) {
  if (!std::exchange(down_, false)) return;
  const Ref<SceneObject> hit = cancelled ? nullptr : HitTester::OfTheScene().At(event_.position);
  // Decided before the up is sent, as its handler may change the scene.
  const bool clicked = hit && Nearest(hit, PointerAction::Click) == clickable_;
  Send(pressed_, PointerAction::Up);
  if (clicked) Send(clickable_, PointerAction::Click);
  if (event_.dragging) {
    // A cancelled release has no hit, so nothing is dropped on, but the drag still ends. `dragged`
    // is cleared only afterwards, so that both handlers can read it.
    Send(Nearest(hit, PointerAction::Drop), PointerAction::Drop);
    Send(event_.dragged, PointerAction::EndDrag);
  }
  event_.dragging = false;
  event_.dragged = nullptr;
}

void PointerDispatcher::Wheel(Vec2 notches) {
  event_.wheel = notches;
  Send(Nearest(HitTester::OfTheScene().At(event_.position), PointerAction::Wheel), PointerAction::Wheel);
  event_.wheel = {0, 0};
}

}  // namespace engine
