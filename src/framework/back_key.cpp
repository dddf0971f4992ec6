/*
 * Decides who answers a back press. While any popup holds a claim, GetTouchEscape does nothing.
 * Otherwise GoBack tries the modal tip, then the newest active node. The claims, oldest first, and
 * the deadline of the quit hint are shared by all calls.
 */
#include "framework/back_key.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "framework/node_manager.h"
#include "framework/tips.h"

namespace {

constexpr float kQuitHintSeconds = 3;

struct BackKeyState {
  std::vector<Ref<Component>> claims;
  /// When the quit hint ends. Kept by the clock, since another tip may take the hint's place.
  double quitTipShowUntil = 0;
};

void AskToQuit() {
  double& until = Shared<BackKeyState>().quitTipShowUntil;
  // A press at second 10 sets the deadline to 13. A second press at 12 quits, while one at 14 only
  // shows the hint again.
  if (Clock::RealTime() < until) return engine::Engine::Current().Quit();
  until = Clock::RealTime() + kQuitHintSeconds;
  TipManager::Instance().OpenTip(TipType::SimpleTip, text::kPressAgainToQuit, "", kQuitHintSeconds,
                                 [] { Shared<BackKeyState>().quitTipShowUntil = 0; });
}

}  // namespace

void BackKey::GetTouchEscape() {
  // The claim is tested first, so that a press meant for a popup is not taken here.
  if (!ProhibitDeviceBack() && engine::Input::TakeBack()) GoBack();
}

void BackKey::GoBack() {
  if (TipManager::Instance().CloseModalTip()) return;
  const Ref<Node> node = NodeManager::GetLastNode(/*includeInactive=*/false);
  if (!node || !node->isRespondDeviceKeyboard) return;
  if (node->IsMainScreen()) return AskToQuit();
  Shared<BackKeyState>().quitTipShowUntil = 0;
  node->OnDeviceBack();
}

void BackKey::ClaimBack(Component& popup, bool claims) {
  auto& all = Shared<BackKeyState>().claims;
  if (!claims) std::erase(all, Ref(&popup));
  // A popup that claims again keeps its old place and doesn't become the newest.
  if (claims && std::ranges::count(all, Ref(&popup)) == 0) all.emplace_back(popup);
}

bool BackKey::HoldsBack(const Component& popup) {
  // The first test also keeps back() from being called on an empty list.
  return ProhibitDeviceBack() && Shared<BackKeyState>().claims.back().get() == &popup;
}

bool BackKey::ProhibitDeviceBack() { return !Shared<BackKeyState>().claims.empty(); }
