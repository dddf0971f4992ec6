// One line of text that the player types, with an input method or by pasting too.
#pragma once

#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

BOOST_DEFINE_FIXED_ENUM_CLASS(InputContent, uint8_t, Any, Digits, Alphanumeric)

class InputField : public Selectable {
 public:
  InputField();

  std::string text() const;
  /// Takes the text as it is, and raises `onValueChanged` if that changes it.
  void SetText(std::string_view text);
  void Focus() { Input::Focus(this); }

  void OnPointerDown(const PointerEvent& event) override;
  void OnKey(Key key);
  void OnTyped(std::string_view typed);
  void OnComposing(std::string_view composing);
  void OnFocusChanged(bool focused);

  Event<std::string> onValueChanged, onEndEdit;
  /// How many characters can be typed.
  int characterLimit = 200;
  InputContent content = InputContent::Any;
  Ref<Text> label;
  Ref<SceneObject> caret;  ///< A child of the label.
  OptionalRef<Text> placeholder;

 protected:
  void OnCreate() override { Show(); }
  void Update() override;
  double NextWork() const override;
  void OnEnable() override { Input::CountShownField(1); }
  void OnDisable() override;

 private:
  bool Accepts(char32_t character) const;
  void Replace(size_t first, size_t count, std::u32string_view with);
  void Show();

  std::u32string characters_, composing_;
  size_t cursor_ = 0;
  double lastEdit_ = 0;

  TEMPLATE_FIELDS(InputField, Selectable, characterLimit, content, label, caret, placeholder)
};

}  // namespace engine
