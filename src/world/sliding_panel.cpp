#include "world/sliding_panel.h"

#include "engine/input/input.h"
#include "framework/node_manager.h"
#include "framework/tip_manager.h"
#include "util/input_utils.h"

void SlidingPanel::Enter(Action onOpen) {
  object().SetActive(true);
  state_ = State::Opening;
  InputUtils::ClaimBack(*this, true);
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
  if (!InputUtils::HoldsBack(*this) || !engine::Input::TakeBack()) return;
  // A tip, or a screen that was opened over this panel's own, goes first.
  if (object().GetInParents<Node>() != NodeManager::GetLastNode(/*includeInactive=*/false))
    return InputUtils::GoBack();
  if (!TipManager::Instance().CloseModalTip()) OnBackKey();
}

void SlidingPanel::OnDisable() {
  state_ = State::Hidden;
  InputUtils::ClaimBack(*this, false);
}
