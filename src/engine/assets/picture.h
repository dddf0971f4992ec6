// Pixels in memory, and their way from and to PNG and JPEG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

/// Rows run from the top down; alpha is straight.
class Picture {
 public:
  /// No side may be longer: a few hostile bytes must not be able to claim gigabytes.
  static constexpr int kMaxSide = 8192;

  Picture() = default;
  explicit Picture(PixelSize size, Pixel fill = {});

  /// The size that PNG or JPEG bytes declare, when that is a sound one.
  static std::optional<PixelSize> Measure(std::string_view bytes);
  /// Nothing when the bytes are no PNG or JPEG.
  static std::optional<Picture> Decode(std::string_view bytes);
  std::string EncodePng() const;
  std::string EncodeJpeg(int quality = 75) const;

  PixelSize size() const { return size_; }
  int width() const { return size_.x; }
  int height() const { return size_.y; }
  bool empty() const { return pixels_.empty(); }
  Pixel& at(int x, int y) { return pixels_[static_cast<size_t>(y) * size_.x + x]; }
  const Pixel& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * size_.x + x]; }
  std::vector<Pixel>& pixels() { return pixels_; }
  const std::vector<Pixel>& pixels() const { return pixels_; }

  /// The part of that size from the upper left `corner` on, as far as it lies inside.
  Picture Cropped(PixelSize corner, PixelSize size) const;

 private:
  PixelSize size_{0};
  std::vector<Pixel> pixels_;
};

}  // namespace engine
