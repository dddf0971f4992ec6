#include "engine/text/font.h"

#include <algorithm>
#include <cstdlib>

#include <freetype/freetype.h>
#include <freetype/ftglyph.h>
#include <freetype/ftmodapi.h>
#include <freetype/ftstroke.h>
#include <freetype/tttables.h>
#include <hb.h>

#include "engine/clock.h"
#include "engine/log.h"

namespace engine {
namespace {

template <class T, auto Free>
using Handle = std::unique_ptr<T, decltype([](T* handle) { Free(handle); })>;

constexpr int kShapingScale = 1024;
uint64_t nextId = 1;
/// The fonts whose faces are open.
std::vector<const Font*> opened;

void Fatten(FT_Library library, FT_Glyph& glyph, float pixels) {
  FT_Stroker stroker = nullptr;
  if (FT_Stroker_New(library, &stroker) != 0) return;
  FT_Stroker_Set(stroker, std::lround(pixels * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  FT_Glyph_StrokeBorder(&glyph, stroker, /*inside=*/false, /*destroy=*/true);
  FT_Stroker_Done(stroker);
}

/// FreeType asks for the font's bytes as it needs them; a `count` of 0 only moves to `offset`.
unsigned long ReadFont(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto& file = *static_cast<ByteReader*>(stream->descriptor.pointer);
  if (count == 0) return offset <= file.size() ? 0 : 1;
  if (offset >= file.size()) return 0;
  count = std::min<unsigned long>(count, file.size() - offset);
  return file.Read(offset, {reinterpret_cast<std::byte*>(buffer), count}) ? count : 0;
}

/// HarfBuzz is given the tables it asks for, and never the whole font.
hb_blob_t* FontTable(hb_face_t*, hb_tag_t tag, void* outlines) {
  const auto face = static_cast<FT_Face>(outlines);
  FT_ULong length = 0;
  if (!face || tag == 0 || FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return nullptr;
  auto* bytes = static_cast<FT_Byte*>(std::malloc(length));
  if (!bytes || FT_Load_Sfnt_Table(face, tag, 0, bytes, &length) != 0) {
    std::free(bytes);
    return nullptr;
  }
  return hb_blob_create(reinterpret_cast<const char*>(bytes), length, HB_MEMORY_MODE_WRITABLE, bytes,
                        [](void* owned) { std::free(owned); });
}

/// The tables of a font whose bytes lie in memory, read where they lie.
hb_face_t* InPlace(std::span<const std::byte> font) {
  hb_blob_t* bytes = hb_blob_create(reinterpret_cast<const char*>(font.data()), unsigned(font.size()),
                                    HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(bytes, 0);
  hb_blob_destroy(bytes);
  return face;
}

/// With a clear pixel all round, so that a glyph between two pixels fades out and is not cut off.
Font::Raster ToRaster(const FT_BitmapGlyphRec& glyph) {
  const PixelSize size(glyph.bitmap.width, glyph.bitmap.rows);
  if (size.x == 0 || size.y == 0) return {};
  Font::Raster raster{Picture(size + 2), Vec2(glyph.left - 1, glyph.top + 1)};
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const uint8_t a = glyph.bitmap.buffer[y * glyph.bitmap.pitch + x];
      raster.picture.at(x + 1, y + 1) = {a, a, a, a};
    }
  }
  return raster;
}

}  // namespace

struct Font::Face {
  std::unique_ptr<ByteReader> file;
  FT_StreamRec stream{};
  Handle<FT_LibraryRec_, FT_Done_FreeType> library;
  FT_Face outlines = nullptr;  ///< Freed with the library.
  Handle<hb_font_t, hb_font_destroy> shaper;
};

Font::Font(std::string name, std::function<std::unique_ptr<ByteReader>()> open)
    : name_(std::move(name)), open_(std::move(open)), id_(nextId++) {}

Font::~Font() { Close(); }

void Font::CloseFacesUnusedFor(double seconds) {
  const double before = Clock::RealTime() - seconds;
  for (const Font* font : std::vector(opened)) {
    if (font->usedAt_ <= before) font->Close();
  }
}

void Font::Close() const {
  if (!face_) return;
  face_.reset();
  std::erase(opened, this);
}

const Font::Face& Font::face() const {
  usedAt_ = Clock::RealTime();
  if (face_) return *face_;
  opened.push_back(this);
  Face& face = *(face_ = std::make_unique<Face>());
  if (open_) Guarded(name_, [&] { face.file = open_(); });

  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  face.library.reset(library);
  // Glyphs are drawn without hints, and the PostScript hinter, left in, lays out its tables for each of a
  // Chinese font's subfonts as the face is opened: some 60 KiB a face that nothing reads.
  FT_Remove_Module(library, FT_Get_Module(library, "pshinter"));
  // A font that covers a whole script is large, and a screen needs few of its glyphs: it stays on disk.
  // Where its bytes lie in a mapped file, FreeType and HarfBuzz read their tables there, and copy none.
  const std::span<const std::byte> mapped = face.file ? face.file->bytes() : std::span<const std::byte>();
  FT_Open_Args from{.flags = FT_OPEN_STREAM, .stream = &face.stream};
  if (!mapped.empty()) {
    from = {.flags = FT_OPEN_MEMORY,
            .memory_base = reinterpret_cast<const FT_Byte*>(mapped.data()),
            .memory_size = FT_Long(mapped.size())};
  } else if (face.file) {
    face.stream.size = face.file->size();
    face.stream.descriptor.pointer = face.file.get();
    face.stream.read = ReadFont;
  }
  if (!face.file || FT_Open_Face(library, &from, 0, &face.outlines) != 0) {
    LogError(name_ + " is not a font");
    face.outlines = nullptr;
  }
  const Handle<hb_face_t, hb_face_destroy> tables(
      face.outlines && !mapped.empty() ? InPlace(mapped)
                                       : hb_face_create_for_tables(FontTable, face.outlines, nullptr));
  face.shaper.reset(hb_font_create(tables.get()));
  hb_font_set_scale(face.shaper.get(), kShapingScale, kShapingScale);
  return face;
}

bool Font::Has(char32_t character) const {
  const FT_Face outlines = face().outlines;
  return outlines && FT_Get_Char_Index(outlines, character) != 0;
}

std::vector<Font::Shaped> Font::Shape(std::u32string_view characters) const {
  constexpr hb_feature_t kNoLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START,
                                      HB_FEATURE_GLOBAL_END};
  const Handle<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
  const int length = static_cast<int>(characters.size());
  hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(characters.data()), length, 0, length);
  hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer.get(), HB_SCRIPT_LATIN);
  hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
  hb_shape(face().shaper.get(), buffer.get(), &kNoLigatures, 1);

  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
  std::vector<Shaped> shaped(characters.size());
  for (unsigned i = 0; i < count; ++i) {
    shaped[glyphs[i].cluster] = {glyphs[i].codepoint, float(positions[i].x_advance) / kShapingScale};
  }
  return shaped;
}

Font::Raster Font::Rasterize(uint32_t glyph, int pixelSize, float outline) const {
  FT_Face outlines = face().outlines;
  FT_Glyph image = nullptr;
  if (!outlines || FT_Set_Pixel_Sizes(outlines, 0, pixelSize) != 0 ||
      FT_Load_Glyph(outlines, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      FT_Get_Glyph(outlines->glyph, &image) != 0) {
    return {};
  }
  if (outline > 0) Fatten(face().library.get(), image, outline);
  const bool drawn = FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, /*destroy=*/true) == 0;
  const Handle<FT_GlyphRec_, FT_Done_Glyph> owned(image);
  return drawn ? ToRaster(*reinterpret_cast<FT_BitmapGlyph>(image)) : Raster();
}

}  // namespace engine
