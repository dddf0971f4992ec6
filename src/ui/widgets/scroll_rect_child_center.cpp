/*
 * Brings a scroll view to rest on one child. After a drag, or when enabled, Settle waits for the
 * view to slow down, picks the nearest child or the one a swipe aims at, and MoveTo glides there.
 * OnArrive then lets the endless loop go on and reports the distances. MoveTo, SetCenter and a new
 * drag stop the settling routine, so it cannot move the content after them.
 */
#include "ui/widgets/scroll_rect_child_center.h"

#include "ui/widgets/scroll_rect_circle.h"

using paging::Towards;

REGISTER_COMPONENT(ScrollRectChildCenter);

void ScrollRectChildCenter::Init() {
  if (NearestChild()) StartSettling();
}

void ScrollRectChildCenter::SetCenter(std::string_view gameObjectName) {
  SetCenter(content().Find(gameObjectName));
}

void ScrollRectChildCenter::SetCenter(const Ref<SceneObject>& goCenter) {
  if (!goCenter || goCenter->parent().get() != &content()) return;
  settling_.Stop();
  scrollRect().StopMovement();
  currentCenter = goCenter;
  // Reordering comes first because it changes where the children lie. JumpTo then places the
  // child, and RealignSoon repeats that once the layout is up to date.
  RotateToMiddle(*goCenter);
  JumpTo(goCenter);
  RealignSoon();
}

void ScrollRectChildCenter::OnBeginDrag(const PointerEvent& event) {
  // A swipe that catches a glide counts from where that glide was going.
  swipeOrigin_ = gliding() ? heldPage() : NearestChild();
  if (swipeOrigin_) swipeOriginOffset_ = paging::OffsetOf(*swipeOrigin_, 0);
  settling_.Stop();
  LetGo();
}

std::optional<int> ScrollRectChildCenter::axis() const { return paging::AxisOf(scrollRect()); }

void ScrollRectChildCenter::TurnPage(Towards side) {
  const Ref<SceneObject> from = gliding() ? heldPage() : NearestChild();
  if (!from) return;
  // In an endless loop, this gives the page a neighbour on either side before one is asked for.
  RotateToMiddle(*from);
  if (const Ref<SceneObject> next = paging::Neighbour(*from, side)) {
    currentCenter = next;
    MoveTo(next);
  }
}

// Also runs after a realignment, which is how SetCenter in the middle of a glide releases the
// circle.
void ScrollRectChildCenter::OnArrive() {
  scrollRect().StopMovement();  // Before it was realigned, an elastic end may have begun to pull.
  currentCenter = heldPage();
  HoldCircle(false);
  ValueChange();
}

void ScrollRectChildCenter::OnCreate() {
  SnappingView::OnCreate();
  scrollRect().wheelStep = 0;
  scrollRect().onValueChanged += Bind(this, &ScrollRectChildCenter::ValueChange);
}

void ScrollRectChildCenter::Update() {
  // Leftover speed or an elastic pull would work against the glide.
  if (gliding()) scrollRect().StopMovement();
}

Ref<SceneObject> ScrollRectChildCenter::NearestChild(float offset) const {
  return paging::Nearest(content(), axis().value_or(0), offset);
}

void ScrollRectChildCenter::StartSettling() {
  settling_.Stop();
  settling_ = StartRoutine(Settle());
}

Routine ScrollRectChildCenter::Settle() {
  do {
    co_yield Wait::EndOfFrame();
  } while (axis() && std::abs(scrollRect().velocity[*axis()]) >= minSpeed);

  currentCenter = NearestChild();
  const Ref<SceneObject> turnedTo = SwipeTarget();
  swipeOrigin_ = nullptr;
  // MoveTo stops this very routine, so no step should follow it here.
  if (currentCenter) MoveTo(turnedTo ? turnedTo : currentCenter);
}

Ref<SceneObject> ScrollRectChildCenter::SwipeTarget() const {
  if (!swipeOrigin_ || axis() != 0) return nullptr;
  const float width = rect().width();
  const float origin = paging::OffsetOf(*swipeOrigin_, 0);
  const float swipe = origin - swipeOriginOffset_;
  if (std::abs(swipe) <= width * scrollRate || std::abs(swipe) >= width) return nullptr;
  // In a view 1000 wide with a rate of 0.25, a child dragged from 0 to -300 passes both limits,
  // and the child nearest to -300 + 1000 = 700 is chosen.
  return NearestChild(origin - std::copysign(width, swipe));
}

void ScrollRectChildCenter::MoveTo(const Ref<SceneObject>& child) {
  settling_.Stop();
  scrollRect().StopMovement();
  HoldCircle(true);
  // The speed is the inverse of the time: 0.5 s makes 2 glides a second. 0 makes Glide arrive in
  // its first step.
  GlideTo(child, moveTime > 0 ? 1 / moveTime : 0, *this);
}

void ScrollRectChildCenter::RotateToMiddle(const SceneObject& child) {
  if (!Get<ScrollRectCircle>()) return;
  // Of 5 children the middle index is 2, so a child at index 4 is 2 past it and takes two moves.
  const int past = child.siblingIndex() - content().childCount() / 2;
  for (int i = 0; i < std::abs(past); ++i) {
    paging::Extend(content(), axis().value_or(0), past > 0 ? Towards::End : Towards::Start);
  }
}

void ScrollRectChildCenter::HoldCircle(bool hold) {
  if (const auto circle = Get<ScrollRectCircle>()) circle->isDraging = hold;
}

void ScrollRectChildCenter::ValueChange() {
  if (!onItemChanged || content().childCount() < 2) return;
  for (const Ref<SceneObject>& child : content().children()) {
    if (child) onItemChanged(child, axis() ? paging::DistanceOf(*child, *axis()) : 0);
  }
}
