/*
 * Turns PNG and JPEG bytes into RGBA pixels and back, and cuts parts out of pictures. Decoding
 * first reads the size from the headers and bounds it, then allocates the picture, and only then
 * lets the library fill its rows in place. Library errors jump back into the helper that called,
 * which frees the library's state and reports failure by false or an empty string; the public
 * encoders turn that into an exception.
 */
#include "engine/assets/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <glm/common.hpp>
#include <jpeglib.h>
#include <png.h>

namespace engine {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

int BigEndian(std::string_view bytes) {
  uint32_t value = 0;
  // The cast matters where char is signed: 0xFF would otherwise extend to ones in all the higher
  // bits.
  for (const char byte : bytes) value = value << 8 | static_cast<uint8_t>(byte);
  // Four bytes with the top bit set come out negative, which Measure refuses.
  return static_cast<int>(value);
}

std::optional<PixelSize> DeclaredSize(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature) && bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
    return PixelSize(BigEndian(bytes.substr(16, 4)), BigEndian(bytes.substr(20, 4)));
  }
  if (!bytes.starts_with("\xff\xd8")) return std::nullopt;
  // A segment's length counts its own two bytes but not the two of the marker: length 16 at offset
  // 2 leads to offset 20. The bound covers the furthest byte read below, at + 8.
  for (size_t at = 2; at + 9 <= bytes.size() && bytes[at] == '\xff';
       at += 2 + BigEndian(bytes.substr(at + 2, 2))) {
    const auto marker = static_cast<uint8_t>(bytes[at + 1]);
    const bool startsFrame = marker >= 0xC0 && marker <= 0xC2;
    // A frame header holds the height before the width.
    if (startsFrame) return PixelSize(BigEndian(bytes.substr(at + 7, 2)), BigEndian(bytes.substr(at + 5, 2)));
  }
  return std::nullopt;
}

struct PngSource {
  std::string_view bytes;
  size_t at = 0;
};

/// Four bytes a pixel, with the values as stored, whatever gamma the file declares, as the pictures are meant
/// to be shown. libpng leaves through its errors with a jump, which must land where nothing is left to
/// destroy.
bool ReadPng(std::string_view bytes, Picture& picture) {
  const auto error = [](png_structp png, png_const_charp) { png_longjmp(png, 1); };
  png_structp reader =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, error, [](png_structp, png_const_charp) {});
  png_infop info = reader ? png_create_info_struct(reader) : nullptr;
  PngSource source{bytes};
  // Built before setjmp, so that a jump skips no destructor and the return frees it.
  std::vector<png_bytep> rows(picture.height());
  for (int y = 0; y < picture.height(); ++y) rows[y] = reinterpret_cast<png_bytep>(&picture.at(0, y));
  // Without an info struct there may be no reader either, so that test must come before
  // png_jmpbuf.
  if (!info || setjmp(png_jmpbuf(reader))) {
    png_destroy_read_struct(&reader, &info, nullptr);
    return false;
  }
  png_set_read_fn(reader, &source, [](png_structp png, png_bytep out, size_t size) {
    auto& from = *static_cast<PngSource*>(png_get_io_ptr(png));
    // Since at never passes the end, the subtraction cannot wrap.
    if (size > from.bytes.size() - from.at) png_error(png, "the picture ends early");
    std::memcpy(out, from.bytes.data() + from.at, size);
    from.at += size;
  });
  png_read_info(reader, info);
  // Together these bring palette, grey, 16-bit and transparent-colour images to 8-bit RGBA; the
  // opaque filler goes only where there is no alpha. They must precede png_read_update_info, which
  // makes the row size below reflect them.
  png_set_expand(reader);
  png_set_strip_16(reader);
  png_set_gray_to_rgb(reader);
  png_set_add_alpha(reader, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(reader);
  png_read_update_info(reader, info);
  // The rows point into the picture, so libpng may write only if its own size and row length match
  // exactly.
  const bool fits =
      PixelSize(png_get_image_width(reader, info), png_get_image_height(reader, info)) == picture.size() &&
      png_get_rowbytes(reader, info) == sizeof(Pixel) * picture.width();
  if (fits) png_read_image(reader, rows.data());
  png_destroy_read_struct(&reader, &info, nullptr);
  return fits;
}

/// The JPEG library leaves through its errors with a jump, which must land where nothing is left to destroy.
struct JpegErrors {
  // Stays first: error_exit casts the manager's address back to the whole struct.
  jpeg_error_mgr manager{};
  std::jmp_buf escape{};
};

JpegErrors& Escaping(JpegErrors& errors) {
  jpeg_std_error(&errors.manager);
  errors.manager.error_exit = [](j_common_ptr jpeg) {
    std::longjmp(reinterpret_cast<JpegErrors*>(jpeg->err)->escape, 1);
  };
  errors.manager.output_message = [](j_common_ptr) {};
  return errors;
}

/// Four bytes a pixel, as the picture holds them; inks of four colours are stored inverted, as Adobe writes
/// them.
bool ReadJpeg(std::string_view bytes, Picture& picture) {
  jpeg_decompress_struct reader{};
  JpegErrors errors;
  // Set before the decompressor is created, as creation can already fail.
  reader.err = &Escaping(errors).manager;
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&reader);
    return false;
  }
  jpeg_create_decompress(&reader);
  jpeg_mem_src(&reader, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&reader, TRUE);
  // The library turns YCCK into CMYK but not CMYK into RGB, so the last step is done by hand
  // below.
  const bool inks = reader.jpeg_color_space == JCS_CMYK || reader.jpeg_color_space == JCS_YCCK;
  reader.out_color_space = inks ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&reader);
  const bool fits = PixelSize(reader.output_width, reader.output_height) == picture.size();
  while (fits && reader.output_scanline < reader.output_height) {
    auto* row = reinterpret_cast<JSAMPLE*>(&picture.at(0, static_cast<int>(reader.output_scanline)));
    jpeg_read_scanlines(&reader, &row, 1);
  }
  // Finishing before all rows are read is itself an error; destroying is enough then.
  if (fits) jpeg_finish_decompress(&reader);
  jpeg_destroy_decompress(&reader);
  if (inks) {
    for (Pixel& pixel : picture.pixels()) {
      // The fourth byte holds black here, not alpha: red 200 with black 128 gives 200 * 128 / 255
      // = 100.
      const int black = pixel.a;
      pixel = {uint8_t(pixel.r * black / 255), uint8_t(pixel.g * black / 255), uint8_t(pixel.b * black / 255),
               255};
    }
  }
  return fits;
}

std::string EncodeJpegBytes(const Picture& picture, int quality) {
  jpeg_compress_struct writer{};
  JpegErrors errors;
  writer.err = &Escaping(errors).manager;
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  if (setjmp(errors.escape)) {
    jpeg_destroy_compress(&writer);
    std::free(memory);
    return {};
  }
  jpeg_create_compress(&writer);
  // Starting from null, the library allocates the buffer itself, and the caller must free it.
  jpeg_mem_dest(&writer, &memory, &size);
  writer.image_width = picture.width();
  writer.image_height = picture.height();
  writer.input_components = 4;
  writer.in_color_space = JCS_EXT_RGBA;
  // The defaults depend on in_color_space, so it is set first.
  jpeg_set_defaults(&writer);
  jpeg_set_quality(&writer, quality, TRUE);
  jpeg_start_compress(&writer, TRUE);
  while (writer.next_scanline < writer.image_height) {
    auto* row =
        const_cast<JSAMPLE*>(reinterpret_cast<const JSAMPLE*>(&picture.at(0, int(writer.next_scanline))));
    jpeg_write_scanlines(&writer, &row, 1);
  }
  jpeg_finish_compress(&writer);
  jpeg_destroy_compress(&writer);
  // memory and size are final only after jpeg_finish_compress.
  std::string bytes(reinterpret_cast<const char*>(memory), size);
  std::free(memory);
  return bytes;
}

}  // namespace

// Negative sides become 0, so (-3, 5) gives an empty picture of size (0, 5).
Picture::Picture(PixelSize size, Pixel fill)
    : size_(glm::max(size, 0)), pixels_(static_cast<size_t>(size_.x) * size_.y, fill) {}

std::optional<PixelSize> Picture::Measure(std::string_view bytes) {
  const std::optional<PixelSize> size = DeclaredSize(bytes);
  // A size passes only if clamping leaves it unchanged: 9000 × 10 would become 8192 × 10 and is
  // refused.
  return size && *size == glm::clamp(*size, 1, kMaxSide) ? size : std::nullopt;
}

std::optional<Picture> Picture::Decode(std::string_view bytes) {
  const std::optional<PixelSize> size = Measure(bytes);
  if (!size) return std::nullopt;
  // Measure has capped this allocation at 8192 × 8192 × 4 bytes, 256 MiB.
  Picture picture(*size);
  if (!(bytes.starts_with(kPngSignature) ? ReadPng(bytes, picture) : ReadJpeg(bytes, picture)))
    return std::nullopt;
  return picture;
}

std::string Picture::EncodePng() const {
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = png_uint_32(width()),
                  .height = png_uint_32(height()),
                  .format = PNG_FORMAT_RGBA};
  png_alloc_size_t size = 0;
  std::string bytes;
  // With no memory given, the first call only works out the size.
  if (!empty() && png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
    bytes.resize(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels_.data(), 0, nullptr);
  }
  if (bytes.empty())
    throw std::runtime_error(std::string("cannot encode a picture as PNG: ") + image.message);
  return bytes;
}

std::string Picture::EncodeJpeg(int quality) const {
  std::string bytes = empty() ? "" : EncodeJpegBytes(*this, quality);
  if (bytes.empty()) throw std::runtime_error("cannot encode a picture as JPEG");
  return bytes;
}

Picture Picture::Cropped(PixelSize corner, PixelSize size) const {
  // In a 10 × 10 picture, corner (-2, 0) with size (5, 4) gives first (0, 0) and a part of 3 × 4;
  // a corner past the edge gives an empty part.
  const PixelSize first = glm::clamp(corner, PixelSize(0), size_);
  Picture part(glm::min(corner + size, size_) - first);
  // A part can have height but no width, and then at() would index an empty vector.
  for (int y = 0; y < part.height() && !part.empty(); ++y) {
    std::copy_n(&at(first.x, first.y + y), part.width(), &part.at(0, y));
  }
  return part;
}

}  // namespace engine
