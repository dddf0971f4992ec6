/*
 * Decodes a text into characters, gives each a colour, a font and a glyph, and breaks the result
 * into lines. The constructor does the first part once, in `ReadCharacters` and then `Shape`;
 * `Break` only reads `characters_`, so it can be called again for another width. Lines are index
 * ranges into `characters_`, filled greedily, after which the end of a paragraph may be
 * rebalanced.
 */
#include "engine/text/shaped_text.h"

#include <algorithm>
#include <cctype>
#include <ranges>

#include <linebreak.h>

#include "engine/utf8.h"

namespace engine {
namespace {

constexpr char32_t kNoBreakSpace = 0xA0;
// Slack in ems, so that rounding in the summed advances does not wrap a text that just fits.
constexpr float kRounding = 1e-3f;

bool IsBlank(char32_t code) { return code == U' ' || code == U'\n'; }

/// Latin, general, Chinese and full-width punctuation.
bool IsPunctuation(char32_t code) {
  const auto within = [code](char32_t first, char32_t last) { return code >= first && code <= last; };
  // The test against 0x80 comes first because `std::ispunct` accepts only values that fit an
  // unsigned char.
  return (code < 0x80 && std::ispunct(static_cast<int>(code))) || within(0x2000, 0x206F) ||
         within(0x3000, 0x303F) || within(0xFF01, 0xFF0F) || within(0xFF1A, 0xFF20) ||
         within(0xFF3B, 0xFF40) || within(0xFF5B, 0xFF65);
}

/// Takes a colour tag off the front of `text`, if there is a sound one, and applies it to `colors`.
bool TakeTag(std::u32string_view& text, std::vector<Color>& colors) {
  constexpr std::u32string_view kOpen = U"<color=", kClose = U"</color>";
  // Colours nest as a stack. A closing tag with nothing open, or an opening tag with a bad colour,
  // is not taken and stays as visible text.
  if (text.starts_with(kClose) && !colors.empty()) {
    colors.pop_back();
    text.remove_prefix(kClose.size());
    return true;
  }
  if (!text.starts_with(kOpen)) return false;
  const size_t end = text.find(U'>');
  if (end == std::u32string_view::npos) return false;
  const std::optional<Color> color =
      Color::Parse(utf8::Encode(text.substr(kOpen.size(), end - kOpen.size())));
  if (!color) return false;
  colors.push_back(*color);
  text.remove_prefix(end + 1);
  return true;
}

}  // namespace

ShapedText::ShapedText(std::string_view text, std::span<const FontPtr> fonts, bool markup) {
  // Without fonts there are no characters, and `Break` gives one empty line. `Shape` relies on
  // there being a last font.
  if (fonts.empty()) return;
  ReadCharacters(utf8::Decode(text), markup);
  Shape(fonts);
}

void ShapedText::ReadCharacters(std::u32string_view text, bool markup) {
  std::vector<Color> colors;
  while (!text.empty()) {
    if (markup && TakeTag(text, colors)) continue;
    const char32_t code = text.front() == U'\t' ? U' ' : text.front();
    text.remove_prefix(1);
    // Other control characters are dropped, so "\r\n" leaves just the newline.
    if (code < U' ' && code != U'\n') continue;
    characters_.push_back({code, colors.empty() ? std::nullopt : std::optional(colors.back())});
  }
}

void ShapedText::Shape(std::span<const FontPtr> fonts) {
  std::u32string codes;
  for (const Character& character : characters_) codes += character.code;
  std::string breaks(codes.size(), LINEBREAK_NOBREAK);
  // Breaks are found before the loop below turns newlines and no-break spaces into plain spaces,
  // which would change them.
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(codes.data()), codes.size(), nullptr, breaks.data());

  for (size_t i = 0; i < codes.size(); ++i) {
    // Only the copy in `codes` changes; `characters_` keeps the newline for `Break` to find.
    if (codes[i] == kNoBreakSpace || codes[i] == U'\n') codes[i] = U' ';
    const auto font = std::ranges::find_if(fonts, [&](const FontPtr& each) { return each->Has(codes[i]); });
    // If no font has the character, the search ends past the list and the minimum picks the last
    // font.
    characters_[i].font = static_cast<int>(std::min(font, fonts.end() - 1) - fonts.begin());
    characters_[i].mayBreakAfter = breaks[i] == LINEBREAK_ALLOWBREAK;
  }
  // Each stretch of characters in one font is shaped as a whole, so kerning does not reach across
  // a change of font.
  for (size_t first = 0, end = 0; first < codes.size(); first = end) {
    const int font = characters_[first].font;
    while (end < codes.size() && characters_[end].font == font) ++end;
    size_t at = first;
    for (const Font::Shaped& shape :
         fonts[font]->Shape(std::u32string_view(codes).substr(first, end - first))) {
      characters_[at++].shape = shape;
    }
  }
}

ShapedText::Lines ShapedText::Break(float maxWidth) const {
  Lines result;
  bool continues = false;  // The line before wrapped into this one.
  // The comparison includes the size itself, so an empty text, or one that ends in a newline,
  // still gets a last empty line. Setting `next` to size + 1 ends the loop.
  for (size_t first = 0; first <= characters_.size();) {
    Line line{first, first, 0};
    std::optional<Line> atLastBreak;
    size_t next = characters_.size() + 1;
    bool wraps = false;
    for (float pen = 0; line.end < characters_.size();) {
      const Character& character = characters_[line.end];
      pen += character.shape.advance;
      if (character.code == U'\n') {
        next = line.end + 1;
        break;
      }
      // Blanks may hang over the edge, and a line takes at least one character however narrow the
      // width, so the loop always advances. With advances of .5 and a width of 2, "ab cde"
      // overflows at "d" and goes back to the break after the space: "ab " with width 1, then
      // "cde".
      if (!IsBlank(character.code) && pen > maxWidth + kRounding && line.end > first) {
        result.splitAWord |= !atLastBreak;
        line = atLastBreak.value_or(line);
        next = line.end;
        wraps = true;
        break;
      }
      ++line.end;
      if (!IsBlank(character.code)) line.width = pen;
      if (character.mayBreakAfter) atLastBreak = line;
    }
    result.lines.push_back(line);
    // Only the last line of a paragraph that has wrapped is looked at.
    if (continues && !wraps)
      KeepCompany(result.lines[result.lines.size() - 2], result.lines.back(), maxWidth);
    continues = wraps;
    first = next;
  }
  for (const Line& line : result.lines) result.width = std::max(result.width, line.width);
  return result;
}

float ShapedText::WidthOf(size_t first, size_t end) const {
  float pen = 0, width = 0;
  for (size_t i = first; i < end; ++i) {
    pen += characters_[i].shape.advance;
    if (!IsBlank(characters_[i].code)) width = pen;
  }
  return width;
}

void ShapedText::KeepCompany(Line& before, Line& last, float maxWidth) const {
  const auto isLetter = [this](size_t i) {
    return !IsBlank(characters_[i].code) && !IsPunctuation(characters_[i].code);
  };
  if (std::ranges::count_if(std::views::iota(last.first, last.end), isLetter) != 1) return;
  // The latest place in the line before at which it may also end, and which leaves it two characters.
  for (size_t end = before.end - 1; end > before.first + 1; --end) {
    if (!characters_[end - 1].mayBreakAfter) continue;
    const float width = WidthOf(end, last.end);
    // An earlier break would make the last line longer still, so the search stops here.
    if (width > maxWidth + kRounding) return;
    before = {before.first, end, WidthOf(before.first, end)};
    last = {end, last.end, width};
    return;
  }
}

}  // namespace engine
