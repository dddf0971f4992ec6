// One typeface: which glyphs a text takes, how far they advance, and their pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/picture.h"

namespace engine {

class Font;
using FontPtr = std::shared_ptr<const Font>;

class Font {
 public:
  struct Shaped {
    uint32_t glyph = 0;
    float advance = 0;  ///< In ems, with kerning.
  };
  struct Raster {
    Picture picture;  ///< White, premultiplied.
    Vec2 offset{0};   ///< From the pen to the upper left corner, y up.
  };

  /// `load` gives the font file's bytes on first use. A damaged font is logged and has no glyphs.
  Font(std::string name, std::function<std::string()> load);
  ~Font();

  uint64_t id() const { return id_; }
  bool Has(char32_t character) const;
  /// One glyph a character.
  std::vector<Shaped> Shape(std::u32string_view characters) const;
  /// `outline` fattens the glyph by that many pixels all round.
  Raster Rasterize(uint32_t glyph, int pixelSize, float outline) const;

 private:
  struct Face;
  const Face& face() const;

  std::string name_;
  std::function<std::string()> load_;
  uint64_t id_;
  mutable std::unique_ptr<Face> face_;
};

}  // namespace engine
