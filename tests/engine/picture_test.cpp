/*
 * Makes small files in memory with libpng and libjpeg and checks the pixels that Picture::Decode
 * gets from them, so that decoding is judged apart from Picture's own encoders. Png and Jpeg turn
 * the samples of one pixel into the bytes of a whole file, and the tables of cases hold those
 * bytes beside the pixels expected. PNG must come back exactly, JPEG within 2 in each colour
 * channel. The last test goes from Picture's encoders back to its decoder.
 */
#include "engine/assets/picture.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

namespace engine {
namespace {

// Width and height differ, so a decoder that swapped them would fail the size checks.
constexpr PixelSize kSize{5, 3};

/// A picture of one colour but for its first pixel, written by libpng in the layout that `format` names.
std::string Png(png_uint_32 format, const std::vector<uint8_t>& pixel,
                const std::vector<uint8_t>& colours = {}) {
  png_image image{.version = PNG_IMAGE_VERSION, .width = kSize.x, .height = kSize.y, .format = format};
  // Without a palette `colours` is empty and this is 0; for the RGBA palette, 8 bytes at 4
  // channels an entry make 2 entries.
  image.colormap_entries = static_cast<png_uint_32>(colours.size() / PNG_IMAGE_SAMPLE_CHANNELS(format));
  std::vector<uint8_t> pixels;
  // Samples of 16 bits are given as two bytes in the machine's order: {0x34, 0x12} is 0x1234 on a
  // little-endian one, whose high byte is 0x12.
  for (int i = 0; i < kSize.x * kSize.y; ++i) pixels.insert(pixels.end(), pixel.begin(), pixel.end());
  // With a palette the pixels are indices: entry 0 for the first, entry 1 for the other 14.
  if (format & PNG_FORMAT_FLAG_COLORMAP) pixels.assign(kSize.x * kSize.y, 1), pixels[0] = 0;
  png_alloc_size_t size = 0;
  // Given no buffer, libpng only works out the size; the second call fills a string of that
  // length.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colours.data());
  std::string bytes(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, colours.data()));
  return bytes;
}

/// A picture of one colour, written by libjpeg from samples of `components` in `space`.
std::string Jpeg(J_COLOR_SPACE space, const std::vector<uint8_t>& sample, bool progressive = false) {
  jpeg_compress_struct writer{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before the compressor is created, since creating it can
  // already report an error.
  writer.err = jpeg_std_error(&errors);
  jpeg_create_compress(&writer);
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&writer, &memory, &size);
  writer.image_width = kSize.x;
  writer.image_height = kSize.y;
  writer.input_components = static_cast<int>(sample.size());
  writer.in_color_space = space;
  // The defaults depend on the input colour space, so that is set before them; quality and
  // progression change the defaults, so they come after.
  jpeg_set_defaults(&writer);
  jpeg_set_quality(&writer, 100, TRUE);
  if (progressive) jpeg_simple_progression(&writer);
  jpeg_start_compress(&writer, TRUE);
  std::vector<uint8_t> row;
  for (int x = 0; x < kSize.x; ++x) row.insert(row.end(), sample.begin(), sample.end());
  // The one row serves for all three lines; libjpeg moves next_scanline on as it takes them.
  for (JSAMPROW line = row.data(); writer.next_scanline < writer.image_height;)
    jpeg_write_scanlines(&writer, &line, 1);
  jpeg_finish_compress(&writer);
  jpeg_destroy_compress(&writer);
  // The buffer that jpeg_mem_dest allocated is the caller's: it outlives the compressor, and is
  // freed once its bytes are copied.
  std::string bytes(reinterpret_cast<const char*>(memory), size);
  std::free(memory);
  return bytes;
}

TEST(Picture, EveryLayoutOfPngGivesTheValuesStoredWhateverItsGamma) {
  const struct {
    const char* name;
    std::string bytes;
    Pixel first, rest;
  } cases[] = {
      {"grey", Png(PNG_FORMAT_GRAY, {90}), {90, 90, 90, 255}, {90, 90, 90, 255}},
      {"grey and alpha", Png(PNG_FORMAT_GA, {90, 30}), {90, 90, 90, 30}, {90, 90, 90, 30}},
      {"colours", Png(PNG_FORMAT_RGB, {10, 20, 30}), {10, 20, 30, 255}, {10, 20, 30, 255}},
      // Two entries, each with its alpha.
      {"palette",
       Png(PNG_FORMAT_RGBA_COLORMAP, {}, {200, 100, 50, 0, 1, 2, 3, 128}),
       {200, 100, 50, 0},
       {1, 2, 3, 128}},
      // Sixteen bits a sample, declared linear: the high byte, not what the declared gamma would make of it.
      {"deep and linear",
       Png(PNG_FORMAT_LINEAR_Y, {0x34, 0x12}),
       {0x12, 0x12, 0x12, 255},
       {0x12, 0x12, 0x12, 255}},
  };
  for (const auto& [name, bytes, first, rest] : cases) {
    SCOPED_TRACE(name);
    const std::optional<Picture> picture = Picture::Decode(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), kSize);
    EXPECT_EQ(picture->at(0, 0), first);
    EXPECT_EQ(picture->at(kSize.x - 1, kSize.y - 1), rest);
    // The last 20 bytes are the 12 of the closing IEND chunk and 8 of the chunk before it, so a
    // file that lost just its end must be refused too.
    EXPECT_FALSE(Picture::Decode(bytes.substr(0, bytes.size() - 20))) << "cut short";
  }
}

TEST(Picture, EveryKindOfJpegGivesItsColours) {
  const struct {
    const char* name;
    std::string bytes;
    Pixel colour;
  } cases[] = {
      {"colours", Jpeg(JCS_RGB, {200, 100, 50}), {200, 100, 50, 255}},
      {"grey", Jpeg(JCS_GRAYSCALE, {90}), {90, 90, 90, 255}},
      {"in steps", Jpeg(JCS_RGB, {200, 100, 50}, /*progressive=*/true), {200, 100, 50, 255}},
      // Inks stored inverted: none of cyan, all of magenta and yellow, and no black.
      {"inks", Jpeg(JCS_CMYK, {255, 0, 0, 255}), {255, 0, 0, 255}},
  };
  for (const auto& [name, bytes, colour] : cases) {
    SCOPED_TRACE(name);
    const std::optional<Picture> picture = Picture::Decode(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), kSize);
    const Pixel& pixel = picture->at(kSize.x - 1, kSize.y - 1);
    EXPECT_NEAR(pixel.r, colour.r, 2);
    EXPECT_NEAR(pixel.g, colour.g, 2);
    EXPECT_NEAR(pixel.b, colour.b, 2);
    EXPECT_EQ(pixel.a, 255);
  }
}

TEST(Picture, EncodedPicturesDecodeToTheirPixels) {
  Picture picture(kSize, {10, 20, 30, 40});
  picture.at(1, 2) = {250, 0, 128, 255};
  // PNG loses nothing, so the translucent pixels and the odd one at (1, 2) must match exactly.
  EXPECT_EQ(Picture::Decode(picture.EncodePng())->pixels(), picture.pixels());
  const std::optional<Picture> opaque = Picture::Decode(Picture(kSize, {200, 100, 50, 255}).EncodeJpeg(95));
  ASSERT_TRUE(opaque);
  EXPECT_NEAR(opaque->at(4, 2).r, 200, 2);
  EXPECT_NEAR(opaque->at(4, 2).b, 50, 2);
  // Neither format can hold a picture without pixels, so encoding one throws instead of giving
  // bytes that would not decode.
  EXPECT_THROW(Picture().EncodePng(), std::runtime_error);
  EXPECT_THROW(Picture().EncodeJpeg(), std::runtime_error);
}

}  // namespace
}  // namespace engine
