#include "world/sliding_panel.h"

#include "engine/input/input.h"
#include "framework/back_key.h"
#include "framework/node_manager.h"
#include "framework/tip_manager.h"

void SlidingPanel::Enter(Action onOpen) {
  object().SetActive(true);
  state_ = State::Opening;
  BackKey::ClaimBack(*this, true);
  anim_->PlayEnterAnimation(Bind(this, [this, onOpen = std::move(onOpen)] {
    if (state_ != State::Opening) return;  // Its screen has hidden it meanwhile.
    state_ = State::Shown;
    onOpen();
  }));
}

void SlidingPanel::Leave(Action onHidden) {
  if (!isAtRest()) return;
  state_ = State::Closing;
  anim_->PlayExitAnimation(Bind(this, [this, onHidden = std::move(onHidden)] {
    Hide();
    onHidden();
  }));
}

void SlidingPanel::Update() {
  if (!BackKey::HoldsBack(*this) || !engine::Input::TakeBack()) return;
  // A tip, or a screen that was opened over this panel's own, goes first.
  if (object().GetInParents<Node>() != NodeManager::GetLastNode(/*includeInactive=*/false))
    return BackKey::GoBack();
  if (!TipManager::Instance().CloseModalTip()) OnBackKey();
}

void SlidingPanel::OnDisable() {
  state_ = State::Hidden;
  BackKey::ClaimBack(*this, false);
}
