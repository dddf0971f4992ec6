// A text turned into glyphs, and broken into lines. All lengths are in ems, so one shaping serves any size.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/text/font.h"

namespace engine {

class ShapedText {
 public:
  struct Character {
    char32_t code = 0;
    std::optional<Color> color;  ///< From markup.
    int font = 0;
    Font::Shaped shape;
    bool mayBreakAfter = false;
  };
  struct Line {
    size_t first = 0, end = 0;
    float width = 0;  ///< Without the spaces at its end.
  };
  struct Lines {
    std::vector<Line> lines;
    float width = 0;
    bool splitAWord = false;
  };

  ShapedText() = default;
  /// Each character comes from the first of `fonts` that has it. With `markup`, <color=#RRGGBB[AA]> and
  /// </color> are obeyed and not shown.
  ShapedText(std::string_view text, std::span<const FontPtr> fonts, bool markup);

  const std::vector<Character>& characters() const { return characters_; }
  /// There is always at least one line. A paragraph does not end on a line that holds a single character and
  /// at most punctuation, where the line before can give it company.
  Lines Break(float maxWidth) const;

 private:
  void ReadCharacters(std::u32string_view text, bool markup);
  void Shape(std::span<const FontPtr> fonts);
  /// Without the spaces at its end.
  float WidthOf(size_t first, size_t end) const;
  /// Moves the end of `before` back to its previous chance to break, if `last` is lonely and then still fits.
  void KeepCompany(Line& before, Line& last, float maxWidth) const;

  std::vector<Character> characters_;
};

}  // namespace engine
