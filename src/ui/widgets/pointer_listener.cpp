/*
 * Turns pointer events on an object into callbacks that receive that object, and times long
 * presses. A press stores its time and wakes the component, Update compares that time with the
 * threshold in later frames, and a release, an exit or a disable ends the press. The click, down
 * and up callbacks first consult a Selectable on the same object.
 */
#include "ui/widgets/pointer_listener.h"

#include "util/app_hooks.h"

REGISTER_COMPONENT(PointerListener);
REGISTER_COMPONENT(PointerListenerContainDrag);

namespace {

using enum PointerAction;

constexpr double kLongPressSeconds = 0.8;

template <class Listener>
Ref<Listener> ListenerOf(const Ref<SceneObject>& go, std::string clickAudio) {
  if (!go) return nullptr;
  const Ref<Listener> listener = go->GetOrAdd<Listener>();
  // An object that already has a listener keeps it, handlers included; only the sound is replaced.
  listener->mAudioType = std::move(clickAudio);
  return listener;
}

}  // namespace

Ref<PointerListener> PointerListener::Get(const Ref<SceneObject>& go, std::string clickAudio) {
  return ListenerOf<PointerListener>(go, std::move(clickAudio));
}

PointerListener::PointerListener() : PointerHandler({Enter, Exit, Down, Up, Click}) { Rest(); }

bool PointerListener::IsInteractable() const {
  const Ref<Selectable> control = object().Get<Selectable>();
  // Without a Selectable, nothing can switch the object off.
  return !control || control->interactable();
}

void PointerListener::OnPointerClick(const PointerEvent& event) {
  if (!onClick || !IsInteractable()) return;
  if (!mAudioType.empty()) AppHooks::Current().playClickSound(mAudioType);
  onClick(object());
}

void PointerListener::OnPointerDown(const PointerEvent& event) {
  if (IsInteractable()) onDown(object());
  time_ = Clock::RealTime();
  isDown_ = true;
  Wake();
}

void PointerListener::OnPointerUp(const PointerEvent& event) {
  if (IsInteractable()) onUp(object());
  isDown_ = false;
}

void PointerListener::OnPointerExit(const PointerEvent& event) {
  onExit(object());
  isDown_ = false;
}

double PointerListener::NextWork() const {
  // Pressed at 10.0 s, a long press falls due at 10.8; INFINITY stands for nothing to wait for.
  return isDown_ && onLongPress ? time_ + kLongPressSeconds : INFINITY;
}

void PointerListener::Update() {
  // Until the next press, it has nothing to do in a frame; a board has hundreds.
  if (!isDown_) return Rest();
  if (!onLongPress || Clock::RealTime() - time_ <= kLongPressSeconds) return;
  // Cleared before the call, so that holding on does not raise the long press again.
  isDown_ = false;
  onLongPress(object());
}

Ref<PointerListenerContainDrag> PointerListenerContainDrag::Get(const Ref<SceneObject>& go,
                                                                std::string clickAudio) {
  return ListenerOf<PointerListenerContainDrag>(go, std::move(clickAudio));
}

// The list given here replaces the plain listener's, so its five actions are repeated.
PointerListenerContainDrag::PointerListenerContainDrag()
    : PointerListener({Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag}) {}

void OnClick(const Ref<SceneObject>& button, PointerListener::VoidDelegate::Handler handler,
             std::source_location caller) {
  if (!button) {
    return engine::LogError(fmt::format("{}:{}: a click is bound to a button that is not there",
                                        caller.file_name(), caller.line()));
  }
  PointerListener::Get(button)->onClick = std::move(handler);
}
