#include "framework/secondary_window.h"

#include "engine/input/input.h"
#include "framework/back_key.h"
#include "framework/node_manager.h"
#include "framework/tip_manager.h"

REGISTER_COMPONENT(SecondaryWindow);

namespace {

/// Lies on a window that popups open over.
struct Cover : Component {
  int popups = 0;
  bool answeredBack = false;  ///< Before the first of them opened.
};

}  // namespace

void SecondaryWindow::OnEnable() {
  isClosing_ = false;
  PlayLastAnim(true);
  BackKey::ClaimBack(*this, isRespondDeviceKeyboard);
  if (switchAnimation) switchAnimation->PlayEnterAnimation(nullptr);
}

void SecondaryWindow::Start() {
  OnClick(btnClose, Bind(this, &SecondaryWindow::Close));
  OnClick(btnMaskClose, Bind(this, &SecondaryWindow::Close));
  if (btnConfirmClose) PointerListener::Get(btnConfirmClose)->onClick += Bind(this, &SecondaryWindow::Close);
}

void SecondaryWindow::Update() {
  BackKey::ClaimBack(*this, isRespondDeviceKeyboard);
  GetTouchEscape();
}

void SecondaryWindow::OnDisable() {
  BackKey::ClaimBack(*this, false);
  PlayLastAnim(false);  // Its screen may have hidden it without closing it.
}

void SecondaryWindow::GetTouchEscape() {
  if (!BackKey::HoldsBack(*this) || !engine::Input::TakeBack()) return;
  // A screen that was opened over this popup's own is in front of it, and goes first.
  const Ref<Node> own = object().GetInParents<Node>();
  if (own && own != NodeManager::GetLastNode(/*includeInactive=*/false)) return BackKey::GoBack();
  Close();
}

void SecondaryWindow::PlayLastAnim(bool isOpen) {
  const Ref<UISwitchAnimation> lastAnim = lastWindow                    ? lastWindow->switchAnimation
                                          : baseNode && switchAnimation ? baseNode->animationMian
                                                                        : nullptr;
  if (!lastAnim) return;

  if (isOpen == std::exchange(isCovering_, isOpen)) return;

  // Several may cover one window, and close in any order: only the last gives it its place and its key back.
  Cover& cover = *lastAnim->object().GetOrAdd<Cover>();
  if (isOpen ? cover.popups++ > 0 : --cover.popups > 0) return;
  bool& answersBack = lastWindow ? lastWindow->isRespondDeviceKeyboard : baseNode->isRespondDeviceKeyboard;
  if (isOpen) cover.answeredBack = answersBack;
  answersBack = !isOpen && cover.answeredBack;
  const bool busy = lastWindow ? lastWindow->isClosing() : baseNode->isSwitching();
  if (!busy) lastAnim->PlayAnimMoveHalf(isOpen, switchAnimation, lastAnim);
}

void SecondaryWindow::Close() {
  if (TipManager::Instance().CloseModalTip() || std::exchange(isClosing_, true)) return;
  PlayLastAnim(false);
  if (switchAnimation && switchAnimation->ValidEnterAnimation()) {
    switchAnimation->PlayExitAnimation(Bind(this, &SecondaryWindow::Hide));
  } else {
    Hide();
  }
}

void SecondaryWindow::Hide() {
  object().SetActive(false);
  closeAction();
}
