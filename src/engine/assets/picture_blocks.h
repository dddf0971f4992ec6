// Pictures packed in blocks of 4 × 4 texels, which a GL driver samples as they are, in a quarter or an
// eighth of the memory of their texels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/picture.h"

namespace engine {

/// A picture in blocks of 4 × 4 texels, each row of blocks from the left, the rows from the top down. A
/// block holds two colours of 5, 6 and 5 bits and, for each texel, which of four colours on the line between
/// them it takes: 8 bytes. Where alpha varies, another 8 bytes come before them, two alphas and, for each
/// texel, which of the eight between them, or of six and 0 and 255, it takes.
struct PictureBlocks {
  PixelSize size{0};
  /// Every texel is opaque, and the blocks hold colour alone.
  bool opaque = false;
  std::vector<uint8_t> bytes;

  static constexpr int kSide = 4;
  int columns() const { return (size.x + kSide - 1) / kSide; }
  int rows() const { return (size.y + kSide - 1) / kSide; }
  size_t blockBytes() const { return opaque ? 8 : 16; }
};

/// `picture` holds premultiplied alpha, and so do the blocks. A texel wholly opaque or wholly transparent
/// stays so, and a transparent one black: no colour comes through around a picture's shape.
PictureBlocks Packed(const Picture& picture);

/// The texels that the blocks stand for, as the driver takes them from the blocks.
Picture Unpacked(const PictureBlocks& blocks);

}  // namespace engine
