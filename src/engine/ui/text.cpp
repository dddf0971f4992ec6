/*
 * Shapes text, breaks it into lines that fit a box, and paints them glyph by glyph. Shaping and
 * fit are each computed on demand and kept until Change drops both; the fit is kept for one box
 * only. Caret and painting both place their lines with PenOfLine from a fit, so they agree while
 * the box is the same.
 */
#include "engine/ui/text.h"

#include <limits>

namespace engine {
namespace {

/// The middle of a Chinese character, and of a Latin capital, lies this many ems above the baseline.
constexpr float kMiddleAboveBaseline = 0.36f;

}  // namespace

void Text::SetText(std::string_view text) { Change(text_, std::string(text)); }

const ShapedText& Text::shaped() const { return shaped_ ? *shaped_ : shaped_.emplace(text_, font_, markup_); }

ShapedText::Lines Text::Break(float width, float size) const {
  // Shaped widths are in ems: 400 wide at size 40 leaves room for 10.
  return shaped().Break(wrap_ && width > 0 ? width / size : std::numeric_limits<float>::max());
}

float Text::PreferredSize(int axis) const {
  if (axis == 0) return std::ceil(Break(0, fontSize_).width * fontSize_);
  return std::ceil(float(Break(rect().width(), fontSize_).lines.size()) * lineSpacing_ * fontSize_);
}

float Text::AdvanceOf(std::string_view other) const {
  const ShapedText glyphs(other, font_, false);
  float ems = 0;
  for (const ShapedText::Character& character : glyphs.characters()) ems += character.shape.advance;
  return ems * fontSize_;
}

const Text::Fitted& Text::Fit(Vec2 box) const {
  if (fitted_ && fitted_->box == box) return *fitted_;
  constexpr float kShrinkStep = 0.95f;
  constexpr float kSlack = 0.5f;
  // This overwrites the previous fit, so a reference from an earlier call must not be kept across
  // one with another box.
  Fitted& fitted = fitted_.emplace(Fitted{box, fontSize_});
  for (;; fitted.size *= kShrinkStep) {
    fitted.lines = Break(box.x, fitted.size);
    // The last line counts without spacing: two lines at size 40 and spacing 1.5 are 100 high, not
    // 120.
    const float height = (float(fitted.lines.lines.size() - 1) * lineSpacing_ + 1) * fitted.size;
    // A side without length sets no limit.
    const bool inside = (box.x <= 0 || fitted.lines.width * fitted.size <= box.x + kSlack) &&
                        (box.y <= 0 || height <= box.y + kSlack);
    // A split word counts as not fitting, so the text shrinks before it settles for one.
    fitted.fits = inside && !fitted.lines.splitAWord;
    // From size 40 with a scale of 0.6 it ends near 25.2, as the next step would fall below 24.
    // Text that still does not fit keeps that size.
    if (fitted.fits || fitted.size * kShrinkStep < std::max(1.0f, fontSize_ * minScale_)) return fitted;
  }
}

Vec2 Text::PenOfLine(const Rect& bounds, const Fitted& fitted, size_t line) const {
  const float lineHeight = lineSpacing_ * fitted.size;
  const Vec2 block(fitted.lines.lines[line].width * fitted.size,
                   float(fitted.lines.lines.size()) * lineHeight);
  const Vec2 corner = bounds.min + (bounds.size() - block) * PointOf(align_);
  return {corner.x,
          corner.y + block.y - (float(line) + 0.5f) * lineHeight - kMiddleAboveBaseline * fitted.size};
}

Rect Text::CaretBefore(size_t index) const {
  const Fitted& fitted = Fit(rect().size());
  const auto& lines = fitted.lines.lines;
  size_t line = 0;
  while (line + 1 < lines.size() && lines[line + 1].first <= index) ++line;
  Vec2 pen = PenOfLine(rect().bounds(), fitted, line);
  for (size_t i = lines[line].first; i < std::min(index, lines[line].end); ++i) {
    pen.x += shaped().characters()[i].shape.advance * fitted.size;
  }
  return Rect::Around({pen.x, pen.y + kMiddleAboveBaseline * fitted.size}, {0, fitted.size * 1.1f});
}

void Text::Paint(Painter& painter) const {
  if (text_.empty() || color_.a <= 0) return;
  const Fitted& fitted = Fit(painter.bounds().size());
  // All outlines go first, or one would cover its neighbor's fill.
  if (outline_ > 0) PaintGlyphs(painter, fitted, true);
  PaintGlyphs(painter, fitted, false);
}

void Text::PaintGlyphs(Painter& painter, const Fitted& fitted, bool asOutline) const {
  for (size_t line = 0; line < fitted.lines.lines.size(); ++line) {
    Vec2 pen = PenOfLine(painter.bounds(), fitted, line);
    for (size_t i = fitted.lines.lines[line].first; i < fitted.lines.lines[line].end; ++i) {
      const ShapedText::Character& character = shaped().characters()[i];
      Color color = asOutline ? outlineColor_ : character.color.value_or(color_.WithAlpha(1));
      // The text's alpha fades outline and markup colors too; its own color came in opaque above,
      // so that alpha is not applied twice.
      color.a *= color_.a;
      if (character.shape.advance > 0) {
        painter.Glyph(*font_[character.font], character.shape.glyph, pen, fitted.size,
                      asOutline ? outline_ : 0, color);
      }
      pen.x += character.shape.advance * fitted.size;
    }
  }
}

}  // namespace engine
