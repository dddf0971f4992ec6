/*
 * Drags and the wheel move the content as their events arrive; `StepMotion` does the rest once a
 * frame. During a drag it measures the velocity, and afterwards `Coast` uses that up through
 * inertia or a spring. Limits come from `Overshoot`, which compares the content with the viewport
 * in the viewport's space. `StepMotion` raises `onValueChanged` by comparing bounds with the last
 * frame's, so it also notices moves made from outside.
 */
#include "engine/ui/scroll_view.h"

#include <glm/common.hpp>

#include "engine/clock.h"
#include "engine/ui/layout.h"
#include "engine/ui/moves_as_one.h"

namespace engine {
namespace {

// Decay and spring only approach zero; these cut them off, so that the motion ends and `NextWork`
// can report rest.
constexpr float kRestingSpeed = 2;
constexpr float kRestingDistance = 0.05f;

/// How much of a pull past the end shows: ever less, and never more than the view is long.
float Rubber(float pull, float viewLength) {
  if (viewLength <= 0) return 0;
  // A pull of 100 in a view of 550 shows 50.
  return std::copysign((1 - 1 / (std::abs(pull) * 0.55f / viewLength + 1)) * viewLength, pull);
}

/// One step of a critically damped spring that is `distance` from rest. Returns the way it moved.
float Spring(float distance, float& speed, float period, float seconds) {
  const float omega = 2 / std::max(period, 1e-3f);
  const float decay = std::exp(-omega * seconds);
  // The spring's exact solution rather than a small-step estimate, so a long frame stays stable.
  // From rest, a distance of 10 with a period of 0.1 moves about 2.6 in 0.05 seconds.
  const float push = (speed - omega * distance) * seconds;
  speed = (speed - omega * push) * decay;
  return distance + (push - distance) * decay;
}

}  // namespace

ScrollView::ScrollView()
    : PointerHandler({PointerAction::Down, PointerAction::BeginDrag, PointerAction::Drag,
                      PointerAction::EndDrag, PointerAction::Wheel}) {}

Rect ScrollView::ContentBounds() const {
  Transform toView;
  // The content may lie several levels below the view, so the transforms of all the levels between
  // are combined.
  for (Ref<SceneObject> at = content; at && at.get() != &view() && at->parent(); at = at->parent()) {
    toView = at->rect().ToParent(at->parent()->rect().bounds()) * toView;
  }
  Rect bounds = toView.Bounds(content->rect().bounds());
  // Content shorter than the view is padded on the side away from its pivot. At 300 in a view of
  // 400 with the pivot at the top, the lower edge drops by 100, and the content rests at the top.
  const Vec2 shortfall = glm::max(view().rect().size() - bounds.size(), 0.0f);
  bounds.min -= shortfall * content->rect().pivot();
  bounds.max += shortfall * (1.0f - content->rect().pivot());
  return bounds;
}

Vec2 ScrollView::Overshoot(Vec2 shift) const {
  if (ends == ScrollEnds::Unrestricted) return {0, 0};
  const Rect inner = view().rect().bounds(), outer = ContentBounds().Moved(shift);
  // The content is at least as long as the view, so only one end can show a gap. A view from 0 to
  // 400 over content from 30 to 630 gives -30. Tiny results become 0 below, so that callers can
  // compare with zero exactly.
  const Vec2 back = glm::min(inner.min - outer.min, 0.0f) + glm::max(inner.max - outer.max, 0.0f);
  return {horizontal && std::abs(back.x) > 1e-3f ? back.x : 0,
          vertical && std::abs(back.y) > 1e-3f ? back.y : 0};
}

Vec2 ScrollView::normalizedPosition() const {
  const Rect inner = view().rect().bounds(), outer = ContentBounds();
  const auto along = [&](int axis) {
    const float hidden = outer.size()[axis] - inner.size()[axis], passed = inner.min[axis] - outer.min[axis];
    // With nothing hidden this gives the start, 0 for x and 1 for y, and avoids a division by
    // zero.
    return hidden > kRestingDistance ? passed / hidden : float(axis);
  };
  return {along(0), along(1)};
}

void ScrollView::SetNormalizedPosition(int axis, float value) {
  // The hidden length depends on the content's size, which must be current.
  ForceLayout(*content);
  const Rect inner = view().rect().bounds(), outer = ContentBounds();
  Vec2 position = content->rect().anchoredPosition();
  // Moves the content's low edge to `value` times the hidden length before the view's. For 1000 in
  // a view of 400 from 0, a value of 1 puts it at -600.
  position[axis] += inner.min[axis] - value * (outer.size() - inner.size())[axis] - outer.min[axis];
  content->rect().SetAnchoredPosition(position);
  velocity[axis] = 0;
}

void ScrollView::MoveContent(Vec2 position) {
  const Vec2 now = content->rect().anchoredPosition();
  content->rect().SetAnchoredPosition({horizontal ? position.x : now.x, vertical ? position.y : now.y});
}

bool ScrollView::WantsDrag(Vec2 direction) const {
  return std::abs(direction.x) > std::abs(direction.y) ? horizontal : vertical;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  if (!activeAndEnabled()) return;
  dragging_ = true;
  StopMovement();
  // Where the pointer was before this event, so that the content also follows this first move.
  pointerAtStart_ = view().rect().ToLocal(event.position - event.delta);
  contentAtStart_ = positionBefore_ = content->rect().anchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!dragging_) return;
  // Counted from the start of the drag, not from the last event, so a pull past the end does not
  // shift the content under the pointer for good.
  Vec2 position = contentAtStart_ + view().rect().ToLocal(event.position) - pointerAtStart_;
  const Vec2 back = Overshoot(position - content->rect().anchoredPosition());
  position += back;
  if (ends == ScrollEnds::Elastic) {
    // `back` has taken off the whole pull, and this returns the part that shows. It points against
    // the pull, hence the minus.
    position -= Vec2(Rubber(back.x, view().rect().width()), Rubber(back.y, view().rect().height()));
  }
  MoveContent(position);
}

void ScrollView::OnWheel(const PointerEvent& event) {
  // The listener is told even when the view itself does not move.
  const float notches = event.wheel.y - event.wheel.x;
  const Vec2 shift = (vertical ? Vec2(0, -1) : Vec2(1, 0)) * notches * wheelStep;
  if (wheelStep > 0 && !dragging_) {
    StopMovement();
    // Adding the overshoot stops the wheel at the ends, on elastic views too.
    MoveContent(content->rect().anchoredPosition() + shift + Overshoot(shift));
  }
  onWheel(notches);
}

void ScrollView::Coast(float seconds) {
  const Vec2 back = Overshoot();
  if (back == Vec2(0) && velocity == Vec2(0)) return;
  Vec2 shift(0);
  for (const int axis : {0, 1}) {
    float& speed = velocity[axis];
    if (ends == ScrollEnds::Elastic && back[axis] != 0) {
      shift[axis] = Spring(back[axis], speed, elasticity, seconds);
      // Lands exactly on the end once the rest is negligible.
      if (std::abs(back[axis] - shift[axis]) < kRestingDistance) shift[axis] = back[axis], speed = 0;
    } else {
      // The power makes the decay independent of the frame rate: at 0.135, a speed of 1000 is 135
      // after a second, however many frames that took.
      speed = inertia && std::abs(speed) > kRestingSpeed ? speed * std::pow(decelerationRate, seconds) : 0;
      shift[axis] = speed * seconds;
    }
  }
  if (ends == ScrollEnds::Clamped && Overshoot(shift) != Vec2(0)) {
    shift += Overshoot(shift);
    StopMovement();
  }
  MoveContent(content->rect().anchoredPosition() + shift);
}

void ScrollView::StepMotion() {
  // The ends must be those of the content as it is now, not as it was laid out a frame ago.
  if (content->layoutState().dirty) UpdateLayout();
  const float seconds = Clock::UnscaledDeltaTime();
  if (!dragging_) Coast(seconds);
  // While a list scrolls, its rows move as one, and the renderer may lay down what it drew of them. The
  // pages of a carousel change as they turn, and what it kept of them would be lost in every frame.
  if (vertical && !horizontal)
    content->GetOrAdd<MovesAsOne>()->SetMoving(dragging_ || velocity != Vec2(0) || Overshoot() != Vec2(0));
  const Vec2 position = content->rect().anchoredPosition();
  // Blends in about a third of each frame's speed, so one uneven frame does not decide the throw.
  // From 0, a steady 1000 reads 350 and then about 578; holding still lets it fade.
  if (dragging_ && inertia) velocity = Lerp(velocity, (position - positionBefore_) / seconds, 0.35f);
  positionBefore_ = position;

  const Rect outer = ContentBounds(), inner = view().rect().bounds();
  if (outer == contentBefore_ && inner == viewBefore_) return;
  // Stored before the event, so a move made by a listener counts as a change in the next frame.
  contentBefore_ = outer;
  viewBefore_ = inner;
  onValueChanged(normalizedPosition());
}

double ScrollView::NextWork() const {
  // The bounds are checked too, so a resize or a move from outside still leads to the event.
  const bool still = !dragging_ && velocity == Vec2(0) && Overshoot() == Vec2(0) &&
                     ContentBounds() == contentBefore_ && view().rect().bounds() == viewBefore_;
  return still ? INFINITY : 0;
}

void ScrollView::OnDisable() {
  // Later `OnDrag` calls are ignored until a new drag begins.
  dragging_ = false;
  StopMovement();
}

}  // namespace engine
