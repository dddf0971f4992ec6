// One typeface: which glyphs a text takes, how far they advance, and their pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/byte_reader.h"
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

  /// `open` gives the font file on first use, which is then read as glyphs are needed. A missing or
  /// damaged font is logged and has no glyphs.
  Font(std::string name, std::function<std::unique_ptr<ByteReader>()> open);
  ~Font();

  uint64_t id() const { return id_; }
  bool Has(char32_t character) const;
  /// One glyph a character.
  std::vector<Shaped> Shape(std::u32string_view characters) const;
  /// `outline` fattens the glyph by that many pixels all round.
  Raster Rasterize(uint32_t glyph, int pixelSize, float outline) const;

  /// Closes the faces that nothing has read for `seconds`, on the main thread: a face of a Chinese font
  /// holds some 170 KiB that FreeType lays out as it opens it, and opens again in some 0.2 ms. Glyphs and
  /// shapes are the same from the face opened again.
  static void CloseFacesUnusedFor(double seconds);

 private:
  struct Face;
  const Face& face() const;
  void Close() const;

  std::string name_;
  std::function<std::unique_ptr<ByteReader>()> open_;
  uint64_t id_;
  mutable std::unique_ptr<Face> face_;
  mutable double usedAt_ = 0;  ///< In seconds, of the real clock.
};

}  // namespace engine
