/*
 * Plays the first point and colour tracks of the knob and the background, forwards for on and
 * backwards for off. `SetValue` stores the value first, because `RefreshActive` reads it.
 */
#include "ui/widgets/toogle_button.h"

namespace {

std::vector<CommonAnimationBase*> SwitchTracks(CommonAnimationNew& animator) {
  std::vector<CommonAnimationBase*> tracks;
  if (!animator.pointAnimationList.empty()) tracks.push_back(&animator.pointAnimationList.front());
  if (!animator.colorAnimationList.empty()) tracks.push_back(&animator.colorAnimationList.front());
  return tracks;
}

}  // namespace

REGISTER_COMPONENT(ToogleButton);

void ToogleButton::SetValue(bool value) {
  m_IsTrue_ = value;
  RefreshActive();
  onValueChanged(value);
}

void ToogleButton::RefreshActive() {
  for (const Ref<CommonAnimationNew>& animator : {bar, bg}) {
    animator->isFoward = m_IsTrue_;
    for (CommonAnimationBase* track : SwitchTracks(*animator)) track->foward = track->autoPlay = m_IsTrue_;
    animator->PlayAll();
  }
}

// No animation ran for a value that was set while it was hidden, so it takes that value's pose now.
void ToogleButton::OnEnable() {
  for (const Ref<CommonAnimationNew>& animator : {bar, bg}) {
    for (CommonAnimationBase* track : SwitchTracks(*animator)) {
      // `Init` poses a track at the start of its direction, so the direction is reversed for the
      // call: for on, it starts at the last key, which is "on".
      track->foward = !m_IsTrue_;
      track->Init(animator->object());
      track->foward = m_IsTrue_;
    }
  }
}
