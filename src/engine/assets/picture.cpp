#include "engine/assets/picture.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include <SDL_image.h>
#include <glm/common.hpp>

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

int BigEndian(std::string_view bytes) {
  uint32_t value = 0;
  for (const char byte : bytes) value = value << 8 | static_cast<uint8_t>(byte);
  return static_cast<int>(value);
}

std::optional<PixelSize> DeclaredSize(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature) && bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
    return PixelSize(BigEndian(bytes.substr(16, 4)), BigEndian(bytes.substr(20, 4)));
  }
  if (!bytes.starts_with("\xff\xd8")) return std::nullopt;
  for (size_t at = 2; at + 9 <= bytes.size() && bytes[at] == '\xff';
       at += 2 + BigEndian(bytes.substr(at + 2, 2))) {
    const auto marker = static_cast<uint8_t>(bytes[at + 1]);
    const bool startsFrame = marker >= 0xC0 && marker <= 0xC2;
    if (startsFrame) return PixelSize(BigEndian(bytes.substr(at + 7, 2)), BigEndian(bytes.substr(at + 5, 2)));
  }
  return std::nullopt;
}

/// Runs `save` with a surface over the picture and a stream that gathers what is written to it.
template <class Save>
std::string Encode(const Picture& picture, Save save) {
  std::string bytes;
  SDL_RWops stream{};
  stream.hidden.unknown.data1 = &bytes;
  stream.write = [](SDL_RWops* self, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(self->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
  };
  stream.seek = [](SDL_RWops* self, Sint64, int) {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  const Surface surface(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(picture.pixels().data()), picture.width(),
                                         picture.height(), 32, picture.width() * 4, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (picture.empty() || !surface || save(surface.get(), &stream) != 0) {
    throw std::runtime_error(std::string("cannot encode a picture: ") + SDL_GetError());
  }
  return bytes;
}

}  // namespace

Picture::Picture(PixelSize size, Pixel fill)
    : size_(glm::max(size, 0)), pixels_(static_cast<size_t>(size_.x) * size_.y, fill) {}

std::optional<PixelSize> Picture::Measure(std::string_view bytes) {
  const std::optional<PixelSize> size = DeclaredSize(bytes);
  return size && *size == glm::clamp(*size, 1, kMaxSide) ? size : std::nullopt;
}

std::optional<Picture> Picture::Decode(std::string_view bytes) {
  if (!Measure(bytes)) return std::nullopt;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  const Surface decoded(IMG_Load_RW(stream, SDL_TRUE), SDL_FreeSurface);
  if (!decoded) return std::nullopt;
  const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) return std::nullopt;

  Picture picture({rgba->w, rgba->h});
  for (int y = 0; y < rgba->h; ++y) {
    const char* row = static_cast<const char*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    std::memcpy(&picture.at(0, y), row, sizeof(Pixel) * rgba->w);
  }
  return picture;
}

std::string Picture::EncodePng() const {
  return Encode(*this, [](SDL_Surface* surface, SDL_RWops* out) { return IMG_SavePNG_RW(surface, out, 0); });
}

std::string Picture::EncodeJpeg(int quality) const {
  return Encode(
      *this, [=](SDL_Surface* surface, SDL_RWops* out) { return IMG_SaveJPG_RW(surface, out, 0, quality); });
}

Picture Picture::Cropped(PixelSize corner, PixelSize size) const {
  const PixelSize first = glm::clamp(corner, PixelSize(0), size_);
  Picture part(glm::min(corner + size, size_) - first);
  for (int y = 0; y < part.height() && !part.empty(); ++y) {
    std::copy_n(&at(first.x, first.y + y), part.width(), &part.at(0, y));
  }
  return part;
}

}  // namespace engine
