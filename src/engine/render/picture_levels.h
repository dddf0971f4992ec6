// Pictures decoded at the level of detail that they are drawn at: within the frame's budget, or, for one too
// large for any frame's, on another thread while the frames go on without it.
#pragma once

#include <optional>

#include "engine/assets/picture.h"
#include "engine/assets/sprite.h"
#include "engine/geometry.h"

namespace engine {

/// The size of the sprite's picture at `level`: its own halved `level` times, rounded up.
PixelSize LevelSize(const Sprite& sprite, int level);

/// Nothing while the picture has to wait for a later frame.
std::optional<Picture> Decoded(const Sprite& sprite, int level, PixelSize size);

/// Lets go of the pictures decoded on other threads that no frame has asked for in a while, so that a
/// closed screen's large pictures do not stay in memory.
void ForgetUnwantedDecodes();

}  // namespace engine
