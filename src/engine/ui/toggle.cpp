/*
 * Flips a toggle on a click, shows the matching view, and switches off the rest of its group when
 * one goes on. The others go through Set too, which returns early for those already off, so their
 * events come before that of the one going on.
 */
#include "engine/ui/toggle.h"

namespace engine {

std::vector<Ref<Toggle>> ToggleGroup::toggles() const {
  std::vector<Ref<Toggle>> members = object().GetAllInChildren<Toggle>(/*includeInactive=*/true);
  // A toggle below this group may name another.
  std::erase_if(members, [this](const Ref<Toggle>& toggle) { return toggle->group.get() != this; });
  return members;
}

Toggle::Toggle() : Selectable({PointerAction::Down, PointerAction::Up, PointerAction::Click}) {}

void Toggle::OnPointerClick(const PointerEvent& event) {
  const bool mustStayOn = isOn_ && group && !group->allowSwitchOff;
  if (interactable() && !mustStayOn) SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
  if (std::exchange(isOn_, on) == on) return;
  ShowState();
  if (on && group) {
    for (const Ref<Toggle>& other : group->toggles()) {
      if (other && other.get() != this) other->Set(false, notify);
    }
  }
  if (notify) onValueChanged(on);
}

void Toggle::ShowState() const {
  if (onView) onView->SetActive(isOn_);
  if (offView) offView->SetActive(!isOn_);
}

}  // namespace engine
