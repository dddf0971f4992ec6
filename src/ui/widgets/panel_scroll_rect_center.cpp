/*
 * Turns pages by drag, by timer or on request. A drag moves the content directly and remembers its
 * latest step; on release, the nearest page or, after a flick, its neighbour is chosen. Every such
 * choice ends in SetCenter, which starts the movement, records the index and tells the listeners.
 * The timer stops while a drag runs and starts afresh afterwards.
 */
#include "ui/widgets/panel_scroll_rect_center.h"

using paging::Towards;

REGISTER_COMPONENT(PanelScrollRectCenter);

bool PanelScrollRectCenter::SetCenter(Ref<SceneObject> center, bool isPlayAnimation) {
  if (content->childCount() == 0) return false;
  if (!center) center = content->child(0);
  // Pages may have been added or resized, and the movement needs their present positions.
  ForceLayout(*content);
  if (isPlayAnimation) {
    GlideTo(center, static_cast<float>(speed), *this);
  } else {
    JumpTo(center);
  }
  // Recorded before the event, so that listeners find the new index.
  currentIndex = center->siblingIndex();
  onItemChanged(center);
  return true;
}

Ref<SceneObject> PanelScrollRectCenter::GetCenter() const {
  // Without an axis it measures along x.
  return content ? paging::Nearest(*content, axis().value_or(0)) : nullptr;
}

Ref<SceneObject> PanelScrollRectCenter::GetRightEnableTransform(const Ref<SceneObject>& current) const {
  return paging::Neighbour(*current, Towards::End);
}

Ref<SceneObject> PanelScrollRectCenter::GetLeftEnableTransform(const Ref<SceneObject>& current) const {
  return paging::Neighbour(*current, Towards::Start);
}

void PanelScrollRectCenter::OnBeginDrag(const PointerEvent& event) {
  startDragTime_ = Clock::RealTime();
  startDragPage_ = GetCenter();
  // Cleared so that a press without movement does not count as a flick in the way of the previous
  // drag.
  lastStep_ = 0;
  LetGo();
  // Otherwise the timer could turn the page under the pointer.
  advancing_.Stop();
}

void PanelScrollRectCenter::OnDrag(const PointerEvent& event) {
  if (!axis()) return;
  if (horizontal) paging::Shift(*content, 0, event.delta.x);
  if (vertical) paging::Shift(*content, 1, event.delta.y);
  // An event without movement along the axis keeps the former step, so the release still knows
  // which way the drag went.
  if (const float step = event.delta[*axis()]; step != 0) {
    lastStep_ = step;
    if (isCircle) Wrap(step);
  }
  if (!onValueChanged || valueChange) return;
  for (const Ref<SceneObject>& page : content->children()) {
    if (page)
      onValueChanged(page, paging::DistanceOf(*page, *axis()), std::clamp(event.delta.x, -1.0f, 1.0f));
  }
}

void PanelScrollRectCenter::OnEndDrag(const PointerEvent& event) {
  RestartAdvancing();
  Ref<SceneObject> center = GetCenter();
  if (!center) return;
  // TravelOf needs a step other than 0, and a step is recorded only when there is an axis.
  if (Clock::RealTime() - startDragTime_ < dragThresholdTime && lastStep_ != 0) {
    // On x, a step of -12 moves the content left, so the view travels towards the end.
    const Towards side = paging::TravelOf(lastStep_, *axis());
    // A long flick has brought the next page into the centre already, and must not skip it.
    const bool hasTurned = startDragPage_ && paging::Neighbour(*startDragPage_, side) == center;
    if (const Ref<SceneObject> next = paging::Neighbour(*center, side); next && !hasTurned) center = next;
  }
  SetCenter(center, true);
}

void PanelScrollRectCenter::TurnPage(Towards side) {
  // During a glide the nearest page may still be the one being left, so it counts from the held
  // page.
  const Ref<SceneObject> from = gliding() ? heldPage() : GetCenter();
  if (!from) return;
  // At an end of the row, the page from the other end is brought round first, so that there is a
  // neighbour to turn to.
  if (isCircle && !paging::Neighbour(*from, side)) paging::Extend(*content, *axis(), side);
  // Gives the new page its full time before the timer turns again.
  RestartAdvancing();
  if (const Ref<SceneObject> next = paging::Neighbour(*from, side)) SetCenter(next, true);
}

void PanelScrollRectCenter::OnEnable() {
  if (defaultFirst) StartRoutine(SnapToNearest());
  RestartAdvancing();
}

Routine PanelScrollRectCenter::SnapToNearest() {
  // The nearest page is looked up only once the frame has ended, not at the moment of enabling.
  co_yield Wait::EndOfFrame();
  SetCenter(GetCenter(), false);
}

void PanelScrollRectCenter::RestartAdvancing() {
  // Without this, each restart would leave another timer running beside the new one.
  advancing_.Stop();
  advancing_ = StartRoutine(Advance());
}

Routine PanelScrollRectCenter::Advance() {
  // When isAutoLoop is off the routine ends, so switching it on later takes effect at the next
  // restart.
  while (isAutoLoop) {
    co_yield Wait::RealSeconds(loopTimeSpace);
    for (int ahead = 1, count = content->childCount(); ahead <= count; ++ahead) {
      // From index 2 of 3, one ahead is 3 % 3 = 0, the first page; the initial -1 also leads to 0.
      // Hidden pages are passed over, and without children the loop body never divides by count.
      const Ref<SceneObject> page = content->child((currentIndex + ahead) % count);
      if (!page->activeSelf()) continue;
      SetCenter(page, true);
      break;
    }
  }
}

void PanelScrollRectCenter::Wrap(float step) {
  const Towards side = paging::TravelOf(step, *axis());
  // The negated step gives the end that the view is moving away from.
  const Ref<SceneObject> leftBehind = paging::Outermost(*content, paging::TravelOf(-step, *axis()));
  // DistanceOf is capped at exactly 1, so this holds once that page is a full length or more from
  // the centre. Only then is it moved to the other end.
  if (leftBehind && paging::DistanceOf(*leftBehind, *axis()) == 1) paging::Extend(*content, *axis(), side);
}
