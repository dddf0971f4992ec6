/*
 * Slides a tab bar's underline to a tab, either on a click or at the start for a tab that is on.
 * Both ways end in PlaySlide, which reuses one animator on the underline. Each method returns
 * early when Divert returns true.
 */
#include "ui/widgets/bar_slide.h"

#include "ui/widgets/common_animation.h"
#include "ui/widgets/pointer_listener.h"

REGISTER_COMPONENT(BarSlide);

void BarSlide::AddTargetItem(const Ref<SceneObject>& target) {
  if (Divert("AddTargetItem", target)) return;
  targetItems.push_back(target);
}

void BarSlide::SetTargetItemList(const std::vector<Ref<SceneObject>>& targetList) {
  if (Divert("SetTargetItemList", targetList)) return;
  targetItems = targetList;
}

void BarSlide::PlaySlide(const Ref<SceneObject>& go) {
  if (Divert("PlaySlide", go)) return;
  if (!go) return slider->SetActive(false);

  // Local positions can be compared only because the underline and the tabs share a parent.
  const Vec3 from = slider->rect().localPosition(), tab = go->rect().localPosition();
  const Ref<CommonAnimation> animator = slider->GetOrAdd<CommonAnimation>();
  animator->Clear();
  animator->point = true;
  // Horizontal wins if both are set. From (10, 5) to a tab at (120, 8) the underline ends at (120,
  // 5).
  if (horizontal) {
    animator->pointList = {from, {tab.x, from.y, 0}};
  } else if (vertical) {
    animator->pointList = {from, {from.x, tab.y, 0}};
  }
  animator->pointTime = slideTime;
  animator->Play();
}

Routine BarSlide::DefaultPos() {
  if (Divert("DefaultPos")) co_return;
  co_yield Wait::EndOfFrame();
  // Runs over a copy, so that a change to the list cannot upset the loop.
  for (const Ref<SceneObject>& item : std::vector(targetItems)) {
    const Ref<Toggle> toggle = item ? item->Get<Toggle>() : nullptr;
    if (toggle && toggle->isOn()) PlaySlide(item);
  }
}

void BarSlide::Start() {
  if (Divert("Start")) return;
  if (isSetDefaultPos) StartRoutine(DefaultPos());
  for (const Ref<SceneObject>& item : targetItems) {
    if (item) item->GetOrAdd<PointerListener>()->onClick += Bind(this, &BarSlide::PlaySlide);
  }
}
