// Pictures decoded at the level of detail that they are drawn at: within the frame's budget, or, for one too
// large for any frame's, on another thread while the frames go on without it.
#pragma once

#include <optional>

#include "engine/assets/picture.h"
#include "engine/assets/picture_blocks.h"
#include "engine/assets/sprite.h"
#include "engine/geometry.h"

namespace engine {

/// The size of the sprite's picture at `level`: its own halved `level` times, rounded up.
PixelSize LevelSize(const Sprite& sprite, int level);

struct DecodedPicture {
  Picture picture;
  /// Where it was asked for: the same picture packed.
  PictureBlocks blocks;
};

/// Nothing while the picture has to wait for a later frame. One to be `packed` as well is made on another
/// thread, whatever its size, so that no frame waits for its packing.
std::optional<DecodedPicture> Decoded(const Sprite& sprite, int level, PixelSize size, bool packed = false);

/// Lets go of the pictures decoded on other threads that no frame has asked for in a while, so that a
/// closed screen's large pictures do not stay in memory.
void ForgetUnwantedDecodes();

}  // namespace engine
