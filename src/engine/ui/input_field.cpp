/*
 * Holds the text as UTF-32, so that the cursor and the limit count code points, not bytes. Edits
 * go through `Replace`, which moves the cursor, redraws by way of `Show` and then raises
 * `onValueChanged`. Text that the input method is still composing is kept apart and only drawn at
 * the cursor. `Show` also restarts the blink, which `NextWork` and `Update` time from `lastEdit_`.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/utf8.h"

namespace engine {

InputField::InputField() : Selectable({PointerAction::Down, PointerAction::Click}) {}

std::string InputField::text() const { return utf8::Encode(characters_); }

void InputField::SetText(std::string_view text) { Replace(0, characters_.size(), utf8::Decode(text)); }

void InputField::Replace(size_t first, size_t count, std::u32string_view with) {
  // Compared before the text is overwritten. A `count` past the end is cut short, so Delete at the
  // end removes nothing and raises no event.
  const bool changed = characters_.compare(first, count, with) != 0;
  characters_.replace(first, count, with);
  cursor_ = first + with.size();
  Show();
  if (changed) onValueChanged(text());
}

void InputField::OnPointerDown(const PointerEvent& event) {
  if (!interactable()) return;
  const float x = label->rect().ToLocal(event.position).x;
  const auto distance = [&](size_t index) { return std::abs(label->CaretBefore(index).min.x - x); };
  // Walks left from the end while the next caret is nearer. With carets at 0, 10, 20 and 30 and x
  // at 12 it stops at 1; a tie keeps the right one.
  for (cursor_ = characters_.size(); cursor_ > 0 && distance(cursor_ - 1) < distance(cursor_);) --cursor_;
  Focus();
  Show();
}

void InputField::OnKey(Key key) {
  if (!composing_.empty()) return;  // The input method has the keys.
  if (key == Key::Back || key == Key::Enter) return Input::Focus(nullptr);
  if (key == Key::Backspace && cursor_ > 0) return Replace(cursor_ - 1, 1, U"");
  if (key == Key::Delete) return Replace(cursor_, 1, U"");
  if (key == Key::Left && cursor_ > 0) --cursor_;
  if (key == Key::Right && cursor_ < characters_.size()) ++cursor_;
  if (key == Key::Home) cursor_ = 0;
  if (key == Key::End) cursor_ = characters_.size();
  Show();
}

bool InputField::Accepts(char32_t c) const {
  const bool digit = c >= U'0' && c <= U'9';
  const bool letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  if (content == InputContent::Any) return c >= U' ' && c != 0x7F;
  return digit || (letter && content == InputContent::Alphanumeric);
}

void InputField::OnTyped(std::string_view typed) {
  std::u32string accepted;
  for (const char32_t character : utf8::Decode(typed)) {
    // With a limit of 5 and 3 characters present, "abcd" adds "ab". `SetText` bypasses both tests.
    if (Accepts(character) && std::ssize(characters_) + std::ssize(accepted) < characterLimit)
      accepted += character;
  }
  // Cleared first, or the `Show` in `Replace` would draw it beside the accepted text.
  composing_.clear();
  Replace(cursor_, 0, accepted);
}

void InputField::OnComposing(std::string_view composing) {
  composing_ = utf8::Decode(composing);
  Show();
}

void InputField::OnFocusChanged(bool focused) {
  composing_.clear();
  Show();
  if (!focused) onEndEdit(text());
}

void InputField::Show() {
  lastEdit_ = Clock::RealTime();
  label->SetMarkup(false);
  label->SetText(utf8::Encode(std::u32string(characters_).insert(cursor_, composing_)));
  if (placeholder) placeholder->object().SetActive(label->text().empty());
}

namespace {

constexpr double kBlinkSeconds = 1.06;

}  // namespace

double InputField::NextWork() const {
  // Without focus, a caret still lit asks for one more `Update`, which hides it.
  if (Input::FocusedField().get() != this) return caret->activeSelf() ? 0 : INFINITY;
  const double half = kBlinkSeconds / 2;
  // The next switch between lit and dark: after an edit at 10, at 10.6 it is 11.06.
  return lastEdit_ + (std::floor((Clock::RealTime() - lastEdit_) / half) + 1) * half;
}

void InputField::Update() {
  const bool lit = std::fmod(Clock::RealTime() - lastEdit_, kBlinkSeconds) < kBlinkSeconds / 2;
  caret->SetActive(lit && Input::FocusedField().get() == this);
  if (!caret->activeSelf()) return;
  const Rect place = label->CaretBefore(cursor_ + composing_.size());
  caret->rect().SetSize({caret->rect().width(), place.height()});
  caret->rect().SetLocalPosition({place.center(), 0});
}

void InputField::OnDisable() {
  Input::CountShownField(-1);
  if (Input::FocusedField().get() == this) Input::Focus(nullptr);
}

}  // namespace engine
