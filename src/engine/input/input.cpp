/*
 * Holds input between frames and turns it into state that can be polled and calls to whoever
 * listens. Events wait in a queue until a dispatch, which first clears what belonged to the last
 * frame and then visits the events in order. The shared state routes each one by its type: to the
 * pointer dispatcher, the focused field, a captor of the back key, or the flags for polling.
 */
#include "engine/input/input.h"

#include <bitset>
#include <vector>

#include "engine/input/hit_tester.h"
#include "engine/input/pointer_dispatcher.h"
#include "engine/log.h"
#include "engine/shared.h"
#include "engine/ui/input_field.h"

namespace engine {
namespace {

constexpr int kButtons = 3;

struct InputState {
  void operator()(const input::Move& move) { pointer.Move(move.position); }
  void operator()(const input::Wheel& wheel) { pointer.Wheel(wheel.notches); }

  void operator()(const input::Press& press) {
    // A release counts only for a button that is held. After a cancel has emptied `held`, the real
    // release that follows is dropped, so the button does not go up twice.
    if (!press.down && !held.test(press.button)) return;
    held.set(press.button, press.down);
    (press.down ? wentDown : wentUp).set(press.button);
    if (press.button != 0) return;
    if (!press.down) return pointer.Release(/*cancelled=*/false);
    // A press outside the focused field takes the focus away before any pointer handler hears of
    // the press.
    if (field) {
      const Ref<SceneObject> hit = HitTester::OfTheScene().At(pointer.state().position);
      if (!hit || !hit->IsWithin(field->object())) Input::Focus(nullptr);
    }
    pointer.Press();
    std::erase_if(pressWatchers, [](const Action& watcher) { return !watcher; });
    // Runs over a copy, since a watcher may add another and so move the vector's storage.
    for (const Action& watcher : std::vector(pressWatchers)) watcher();
  }

  void operator()(const input::Cancel&) {
    wentUp |= std::exchange(held, {});
    pointer.Release(/*cancelled=*/true);
  }

  void operator()(const input::KeyPress& press) {
    std::erase_if(backCaptors, [](const Action& captor) { return !captor; });
    // The captor on top keeps the press from the field and from `back`. It is copied first, as it
    // may itself add a captor while it runs.
    if (press.key == Key::Back && !backCaptors.empty()) return Action(backCaptors.back())();
    if (field) return field->OnKey(press.key);
    back |= press.key == Key::Back;
  }
  void operator()(const input::LetterPress& press) {
    if (!field) letters += press.letter;
  }
  void operator()(const input::Typed& typed) const {
    if (field) field->OnTyped(typed.text);
  }
  void operator()(const input::Composing& composing) const {
    if (field) field->OnComposing(composing.text);
  }

  std::vector<input::Event> queue;
  PointerDispatcher pointer;
  Vec2 positionBefore{0};
  std::bitset<kButtons> held, wentDown, wentUp;
  bool back = false;
  std::vector<Action> backCaptors;  ///< The last is on top.
  std::vector<Action> pressWatchers;
  std::string letters;
  Ref<InputField> field;
  int shownFields = 0;
};

InputState& State() { return Shared<InputState>(); }

bool Test(const std::bitset<kButtons>& buttons, int button) {
  // The bitset's own indexing checks no range, so an unknown button is answered here as not
  // pressed.
  return button >= 0 && button < kButtons && buttons[button];
}

}  // namespace

void Input::Post(input::Event event) {
  // A mouse reports up to a thousand moves a second; the last of a run of them is enough.
  auto& queue = State().queue;
  // Only neighbours merge: move, move, press, move becomes move, press, move, so the press still
  // happens where the pointer was.
  if (!queue.empty() && std::holds_alternative<input::Move>(queue.back()) &&
      std::holds_alternative<input::Move>(event)) {
    queue.pop_back();
  }
  queue.push_back(std::move(event));
}

Vec2 Input::Position() { return State().pointer.state().position; }
Vec2 Input::Delta() { return Position() - State().positionBefore; }
bool Input::WentDown(int button) { return Test(State().wentDown, button); }
bool Input::IsHeld(int button) { return Test(State().held, button); }
bool Input::WentUp(int button) { return Test(State().wentUp, button); }
bool Input::LetterPressed(char letter) { return State().letters.find(letter) != std::string::npos; }
bool Input::BackPressed() { return State().back; }
bool Input::TakeBack() { return std::exchange(State().back, false); }
void Input::CaptureBack(Action handler) { State().backCaptors.push_back(std::move(handler)); }
void Input::WatchPresses(Action handler) { State().pressWatchers.push_back(std::move(handler)); }
Ref<InputField> Input::FocusedField() { return State().field; }

void Input::Focus(const Ref<InputField>& field) {
  // The new field is in place before either callback, so a callback that asks for the focused
  // field gets the new one.
  const Ref<InputField> before = std::exchange(State().field, field);
  if (before == field) return;
  if (before) before->OnFocusChanged(false);
  if (field) field->OnFocusChanged(true);
}

std::optional<Rect> Input::CaretArea() {
  if (FocusedField()) return FocusedField()->rect().worldBounds();
  // An empty rectangle, unlike nullopt, says that a field is shown though none has the focus.
  return State().shownFields > 0 ? std::optional(Rect{}) : std::nullopt;
}

void Input::CountShownField(int change) { State().shownFields += change; }

bool Input::AnyWaiting() { return !State().queue.empty(); }

void Input::Dispatch() {
  InputState& state = State();
  // Taken before the events run, so that Delta spans all the moves of this dispatch.
  state.positionBefore = Position();
  state.wentDown = state.wentUp = {};
  state.back = false;
  state.letters.clear();
  // The queue is emptied first: what a handler posts meanwhile waits for the next dispatch and
  // cannot disturb this loop.
  for (const input::Event& event : std::exchange(state.queue, {})) {
    Guarded("an input event", [&] { std::visit(state, event); });
  }
}

}  // namespace engine
