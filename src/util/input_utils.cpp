#include "util/input_utils.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "framework/node_manager.h"
#include "framework/tips.h"

using engine::Input;

namespace {

constexpr float kQuitHintSeconds = 3;

struct BackKey {
  std::vector<Ref<Component>> claims;
  /// When the quit hint ends. Kept by the clock, since another tip may take the hint's place.
  double quitTipShowUntil = 0;
};

void AskToQuit() {
  double& until = Shared<BackKey>().quitTipShowUntil;
  if (Clock::RealTime() < until) return engine::Engine::Current().Quit();
  until = Clock::RealTime() + kQuitHintSeconds;
  TipManager::Instance().OpenTip(TipType::SimpleTip, text::kPressAgainToQuit, "", kQuitHintSeconds,
                                 [] { Shared<BackKey>().quitTipShowUntil = 0; });
}

}  // namespace

bool InputUtils::OnPress(int index) { return Input::WentDown(index); }
bool InputUtils::OnHeld(int index) { return Input::IsHeld(index); }
bool InputUtils::OnLift(int index) { return Input::WentUp(index); }
Vec2 InputUtils::GetTouchPosition(int index) { return Input::Position(); }
Vec2 InputUtils::GetTouchDeltaPosition(int index) { return Input::Delta(); }
int InputUtils::GetTouchCount() { return Input::IsHeld(0) || Input::IsHeld(1) ? 1 : 0; }

void InputUtils::GetTouchEscape() {
  if (!ProhibitDeviceBack() && Input::TakeBack()) GoBack();
}

void InputUtils::GoBack() {
  if (TipManager::Instance().CloseModalTip()) return;
  const Ref<Node> node = NodeManager::GetLastNode(/*includeInactive=*/false);
  if (!node || !node->isRespondDeviceKeyboard) return;
  if (node->IsMainScreen()) return AskToQuit();
  Shared<BackKey>().quitTipShowUntil = 0;
  node->OnDeviceBack();
}

void InputUtils::ClaimBack(Component& popup, bool claims) {
  auto& all = Shared<BackKey>().claims;
  if (!claims) std::erase(all, Ref(&popup));
  if (claims && std::ranges::count(all, Ref(&popup)) == 0) all.emplace_back(popup);
}

bool InputUtils::HoldsBack(const Component& popup) {
  return ProhibitDeviceBack() && Shared<BackKey>().claims.back().get() == &popup;
}

bool InputUtils::ProhibitDeviceBack() { return !Shared<BackKey>().claims.empty(); }
