/*
 * Gives each sprite a number of its own and runs its stored decode function on every request for
 * pixels, with a blank picture of the same size when that throws.
 */
#include "engine/assets/sprite.h"

#include <atomic>

#include "engine/log.h"

namespace engine {
namespace {

std::atomic<uint64_t> nextId = 1;

}  // namespace

SpritePtr Sprite::FromPicture(Picture picture, std::string name) {
  // Taken first, because the picture is moved into the lambda below.
  const PixelSize size = picture.size();
  return std::make_shared<Sprite>(std::move(name), size, Insets(),
                                  [kept = std::move(picture)] { return kept; });
}

Sprite::Sprite(std::string name, PixelSize size, Insets border, std::function<Picture()> decode)
    : name_(std::move(name)), size_(size), border_(border), decode_(std::move(decode)), id_(nextId++) {}

Picture Sprite::Pixels() const {
  try {
    return decode_();
  } catch (const std::exception& error) {
    LogError(error.what());
    return Picture(size_);
  }
}

}  // namespace engine
