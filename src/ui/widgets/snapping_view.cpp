/*
 * Keeps a held page in the centre: JumpTo places it at once, GlideTo shrinks its offset to 0 over
 * several frames, and LetGo gives it up. After a resize or RealignSoon, LateUpdate updates the
 * layout, cuts a glide short and centres the page. A finished glide and a realignment both end in
 * OnArrive.
 */
#include "ui/widgets/snapping_view.h"

namespace {

constexpr double kSecondsBetweenTurns = 0.15;

}  // namespace

SnappingView::SnappingView()
    : PointerHandler(
          {PointerAction::BeginDrag, PointerAction::Drag, PointerAction::EndDrag, PointerAction::Wheel}) {}

void SnappingView::OnWheel(const PointerEvent& event) {
  if (event.dragging || !axis() || Clock::RealTime() < nextTurnTime_) return;
  notches_ += event.wheel.y - event.wheel.x;
  if (std::abs(notches_) < 1) return;
  nextTurnTime_ = Clock::RealTime() + kSecondsBetweenTurns;
  // Three turns of 0.4 make 1.2 and turn one page; the 0.2 left over is dropped.
  TurnPage(std::exchange(notches_, 0) > 0 ? paging::Towards::Start : paging::Towards::End);
}

void SnappingView::JumpTo(const Ref<SceneObject>& page) {
  glide_.Stop();
  heldPage_ = page;
  PlaceHeldPage(0);
}

void SnappingView::GlideTo(const Ref<SceneObject>& page, float speed, Component& host) {
  glide_.Stop();
  heldPage_ = page;
  glide_ = host.StartRoutine(Glide(speed));
  // If the routine is not running, the page is placed without a glide.
  if (!gliding()) PlaceHeldPage(0);
}

void SnappingView::LetGo() {
  glide_.Stop();
  heldPage_ = nullptr;
}

void SnappingView::OnCreate() { Screen::resized() += Bind(this, &SnappingView::RealignSoon); }

void SnappingView::LateUpdate() {
  if (!std::exchange(misaligned_, false) || !heldPage_) return;
  engine::UpdateLayout();
  glide_.Stop();
  PlaceHeldPage(0);
  OnArrive();
}

Routine SnappingView::Glide(float speed) {
  // Measured from the page, so that it arrives even if the row is laid out anew on the way.
  const float from = heldPage_ && axis() ? paging::OffsetOf(*heldPage_, *axis()) : 0;
  for (float t = 0; t < 1 && heldPage_;) {
    co_yield Wait::NextFrame();
    t = speed > 0 ? std::min(t + Clock::DeltaTime() * speed, 1.0f) : 1;
    // Halfway from 400, the offset is 200 at an even speed, but 400 * 0.5 * 0.5 = 100 with
    // easeOut.
    PlaceHeldPage(from * (1 - t) * (easeOut ? 1 - t : 1));
  }
  OnArrive();
}

void SnappingView::PlaceHeldPage(float offset) {
  if (heldPage_ && axis()) paging::Place(*heldPage_, *axis(), offset);
}
