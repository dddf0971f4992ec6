// The player's input: events on their way in, and this frame's state for code that polls.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "engine/callback.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class InputField;

enum class Key : uint8_t { Back, Backspace, Delete, Left, Right, Home, End, Enter };

namespace input {

struct Move {
  Vec2 position;
};
struct Press {
  int button;  ///< 0 left, 1 right, 2 middle. Only the left one reaches pointer handlers.
  bool down;
};
struct Wheel {
  Vec2 notches;
};
/// The window lost the focus: whatever is held is let go.
struct Cancel {};
struct KeyPress {
  Key key;
};
/// A letter key, in lower case, whatever it would type.
struct LetterPress {
  char letter;
};
struct Typed {
  std::string text;
};
/// What an input method shows before the player has chosen the characters.
struct Composing {
  std::string text;
};

using Event = std::variant<Move, Press, Wheel, Cancel, KeyPress, LetterPress, Typed, Composing>;

}  // namespace input

class Input {
 public:
  /// Queues an event for the start of the next frame.
  static void Post(input::Event event);

  static Vec2 Position();
  /// How far the pointer moved in this frame.
  static Vec2 Delta();
  static bool WentDown(int button);
  static bool IsHeld(int button);
  static bool WentUp(int button);
  /// Whether that letter's key went down in this frame, outside any field.
  static bool LetterPressed(char letter);

  /// Whether the back key went down in this frame and nobody has taken that press yet.
  static bool BackPressed();
  /// The same, and takes the press, so that it is answered once.
  static bool TakeBack();
  /// For something that lies over the whole game: while its owner lives, `handler` alone hears the back key.
  static void CaptureBack(Action handler);
  /// While its owner lives, `handler` hears each press of the pointer, after what lies under it has.
  static void WatchPresses(Action handler);

  /// The field that typing goes to.
  static Ref<InputField> FocusedField();
  static void Focus(const Ref<InputField>& field);
  /// Where typed text goes: the focused field, or one that is shown, so that typing is taken in already
  /// when the tap that focuses a field comes with the first key. Empty while no field is shown.
  static std::optional<Rect> CaretArea();
  /// For the fields, as they are shown and hidden.
  static void CountShownField(int change);

 private:
  friend class Engine;
  static void Dispatch();
  static bool AnyWaiting();
};

}  // namespace engine
