// Chinese and Latin text. What does not fit its rectangle shrinks, down to `minScale` of its size.
#pragma once

#include "engine/text/shaped_text.h"
#include "engine/ui/alignment.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() { raycastTarget_ = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { Change(fontSize_, size); }
  void SetAlignment(Alignment alignment) { SetVisibly(align_, alignment); }
  void SetLineSpacing(float spacing) { Change(lineSpacing_, spacing); }
  /// Switch it off for anything that a player typed.
  void SetMarkup(bool markup) { Change(markup_, markup); }
  void SetOutlineColor(Color color) { SetVisibly(outlineColor_, color); }

  /// On one line a paragraph.
  float preferredWidth() const { return PreferredSize(0); }
  /// At the width it has.
  float preferredHeight() const { return PreferredSize(1); }
  /// The advances of all the characters of some other text, in this one's font and size.
  float AdvanceOf(std::string_view other) const;
  /// The local place before the character at `index`, as tall as the text and without width.
  Rect CaretBefore(size_t index) const;
  /// Whether it reaches beyond its rectangle even at its smallest.
  bool Overflows() const { return !Fit(rect().size()).fits; }

  void Paint(Painter& painter) const override;
  float PreferredSize(int axis) const override;

 private:
  struct Fitted {
    Vec2 box{0};
    float size = 0;
    ShapedText::Lines lines;
    bool fits = false;
  };

  template <class T>
  void Change(T& field, const T& value) {
    if (!SetVisibly(field, value)) return;
    shaped_.reset();
    fitted_.reset();
    object().MarkLayoutDirty();
  }
  const ShapedText& shaped() const;
  ShapedText::Lines Break(float width, float size) const;
  const Fitted& Fit(Vec2 box) const;
  Vec2 PenOfLine(const Rect& bounds, const Fitted& fitted, size_t line) const;
  void PaintGlyphs(Painter& painter, const Fitted& fitted, bool asOutline) const;

  std::string text_;
  std::vector<FontPtr> font_;  ///< The first that has a character draws it.
  float fontSize_ = 40;
  float minScale_ = 0.6f;
  float lineSpacing_ = 1.35f;
  Alignment align_ = Alignment::Center;
  bool wrap_ = true;
  bool markup_ = true;
  float outline_ = 0;
  Color outlineColor_ = Color::Black();

  mutable std::optional<ShapedText> shaped_;
  mutable std::optional<Fitted> fitted_;

  TEMPLATE_FIELDS(Text, Graphic, text_, font_, fontSize_, minScale_, lineSpacing_, align_, wrap_, markup_,
                  outline_, outlineColor_)
};

}  // namespace engine
