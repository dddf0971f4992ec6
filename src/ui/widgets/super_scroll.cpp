/*
 * Moves a row of items so that one of them is shown. A drag shifts the row through `Follow`; its
 * release turns a page or glides back, and both, like `PingPong`, end in `SetViewItem`, which
 * records the item, tells the listeners and hides the rest. `isAnimMoving_` is raised on release
 * and refuses new drags until the glide arrives or a jump replaces it.
 */
#include "ui/widgets/super_scroll.h"

#include "util/root_host.h"

using paging::Towards;

namespace {

constexpr int kFirstEndlessIndex = 4;
/// In its own widths: an item that lies further behind moves to the other end.
constexpr float kEndlessDistance = 2;

}  // namespace

REGISTER_COMPONENT(SuperScroll);

void SuperScroll::SetViewItem(Ref<SceneObject> center, bool isPlayAnimation) {
  // Neither case starts a glide, so the flag is lowered here instead of in `OnArrive`; left
  // raised, it would refuse drags.
  if (!isPlayAnimation || content->childCount() == 0) isAnimMoving_ = false;
  if (content->childCount() == 0) return;
  if (!center) center = GetViewItem();
  // New items must have their places before the layout is switched off.
  ForceLayout(*content);
  if (isPlayAnimation) {
    GlideTo(center, static_cast<float>(speed), RootHost());
  } else {
    JumpTo(center);
  }
  curViewItem = center;
  onItemChanged(center);
  if (content) HideInvaild();
}

Ref<SceneObject> SuperScroll::GetViewItem() {
  if (!curViewItem) curViewItem = GetFirstItem();
  return curViewItem;
}

Ref<SceneObject> SuperScroll::GetFirstItem() const {
  return content ? paging::Outermost(*content, Towards::Start) : nullptr;
}

Ref<SceneObject> SuperScroll::GetLastItem() const {
  return content ? paging::Outermost(*content, Towards::End) : nullptr;
}

void SuperScroll::HideInvaild() {
  // With the layout still on, hiding items would make it close the gaps and move the shown one.
  if (const auto layout = content->Get<engine::LayoutGroup>()) layout->SetEnabled(false);
  if (const auto fitter = content->Get<engine::SizeFitter>()) fitter->SetEnabled(false);
  const std::array shown{GetLeftItem(), GetViewItem(), GetRightItem()};
  for (const Ref<SceneObject>& item : content->children()) {
    // At the start of the row the left neighbour is the shown item itself: items 0, 0 and 1 are
    // listed, so 0 counts twice, hence `> 0`.
    if (item) item->SetActive(std::ranges::count(shown, item) > 0);
  }
}

void SuperScroll::Clear() {
  for (const Ref<SceneObject>& item : content->children()) item->Destroy();
  // `HideInvaild` switches these off once the items have their places; the next row needs them to lay it out.
  if (const auto layout = content->Get<engine::LayoutGroup>()) layout->SetEnabled(true);
  if (const auto fitter = content->Get<engine::SizeFitter>()) fitter->SetEnabled(true);
  curViewItem = nullptr;
}

void SuperScroll::OnBeginDrag(const PointerEvent& event) {
  if (isAnimMoving_) return;
  isDraging_ = true;
  LetGo();
}

void SuperScroll::OnDrag(const PointerEvent& event) {
  if (!isDraging_) return;
  if (horizontal) Follow(0, event.delta.x);
  if (vertical) Follow(1, event.delta.y);
}

void SuperScroll::OnEndDrag(const PointerEvent& event) {
  const float travelled = axis() ? arrowDim_[*axis()] : 0;
  isDraging_ = false;
  arrowDim_ = {0, 0};
  if (!content) return;
  // Raised before `SetViewItem`, which lowers it again if the row is empty.
  isAnimMoving_ = true;
  if (travelled == 0) return SetViewItem(nullptr, true);
  TurnPage(paging::TravelOf(travelled, *axis()));
}

void SuperScroll::TurnPage(Towards side) {
  // Comes first, since it can reorder the row and `ItemTowards` goes by sibling index.
  StepEndlessly(side);
  SetViewItem(ItemTowards(side), true);
}

void SuperScroll::Start() {
  if (isAutoPingPong) RootHost().StartRoutine(PingPong());
}

// A hidden object never hears the end of its drag.
void SuperScroll::OnDisable() {
  isDraging_ = false;
  arrowDim_ = {0, 0};
}

Ref<SceneObject> SuperScroll::ItemTowards(Towards side) {
  const Ref<SceneObject> shown = GetViewItem();
  const Ref<SceneObject> next =
      shown ? content->child(shown->siblingIndex() + static_cast<int>(side)) : nullptr;
  return next ? next : shown;
}

// `arrowDim_` keeps the pointer's full travel, and the row moves by the difference of the clamped
// values. With a limit of 500, a step of 50 from 480 moves it by 20; a step of 50 back from 530
// moves it by -20.
void SuperScroll::Follow(int along, float step) {
  const auto moved = [&](float travelled) {
    const bool pastTheEnd = GetViewItem() == paging::Outermost(*content, paging::TravelOf(travelled, along));
    const float limit =
        Screen::Size()[along] * (pastTheEnd ? dragToScreenWidthForFirstOrEnd : dragToScreenWidthForIn);
    return std::clamp(travelled, -limit, limit);
  };
  const float before = moved(arrowDim_[along]);
  arrowDim_[along] += step;
  paging::Shift(*content, along, moved(arrowDim_[along]) - before);
}

void SuperScroll::StepEndlessly(Towards side) {
  const Ref<SceneObject> shown = GetViewItem();
  if (!isLoop || !horizontal || !shown || shown->siblingIndex() < kFirstEndlessIndex) return;
  const Ref<SceneObject> behind = side == Towards::End ? GetFirstItem() : GetLastItem();
  if (std::abs(paging::OffsetOf(*behind, 0)) > kEndlessDistance * behind->rect().width()) {
    paging::Extend(*content, 0, side);
  }
}

Routine SuperScroll::PingPong() {
  for (Towards side = Towards::End; isAutoPingPong;) {
    co_yield Wait::RealSeconds(pingpongTimeSpace);
    // A drag skips this turn, and the full wait starts again.
    if (isDraging_) continue;
    SetViewItem(ItemTowards(side), true);
    // Turns round on reaching an end: from item 0 of three it shows 1, 2, 1, 0, 1.
    if (ItemTowards(side) == GetViewItem()) side = side == Towards::End ? Towards::Start : Towards::End;
  }
}
