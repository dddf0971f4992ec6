/*
 * Resizes, scales and rotates pictures by walking over the target's pixels and working back to the
 * place in the source that each one shows, so enlarging or turning leaves no gaps between pixels.
 * Resizing and scaling share `Resample`, which blends four neighbours through `Sample`; rotation
 * copies a single source pixel.
 */
#include <glm/trigonometric.hpp>

#include "util/misc_utils.h"

namespace {

using engine::Picture, engine::Pixel, engine::PixelSize;

/// A picture's rows run from the top down; these functions count from the bottom.
template <class AnyPicture>
auto& FromBelow(AnyPicture& picture, int x, int y) {
  return picture.at(x, picture.height() - 1 - y);
}

// `at` must not be negative, as the cast to int rounds down only from 0 up. At the last column or
// row both neighbours are the same pixel: in a width of 4, x = 3.5 blends column 3 with itself.
// Elsewhere, a fraction of 0.25 between 100 and 200 gives 125.
Pixel Sample(const Picture& source, Vec2 at) {
  const int x0 = std::min(static_cast<int>(at.x), source.width() - 1),
            x1 = std::min(x0 + 1, source.width() - 1);
  const int y0 = std::min(static_cast<int>(at.y), source.height() - 1),
            y1 = std::min(y0 + 1, source.height() - 1);
  const auto blend = [&](uint8_t Pixel::* channel) {
    const auto row = [&](int y) {
      return Lerp<float>(FromBelow(source, x0, y).*channel, FromBelow(source, x1, y).*channel, at.x - x0);
    };
    return static_cast<uint8_t>(std::lround(Lerp(row(y0), row(y1), at.y - y0)));
  };
  return {blend(&Pixel::r), blend(&Pixel::g), blend(&Pixel::b), blend(&Pixel::a)};
}

/// `step` is in source pixels for each target pixel.
Picture Resample(const Picture& source, Vec2 size, Vec2 step) {
  // NaN fails the comparisons too, so it is turned away before the sizes are cast to int.
  const auto sound = [](float side) { return side > 0 && side <= Picture::kMaxSide; };
  if (source.empty() || !sound(size.x) || !sound(size.y))
    throw std::invalid_argument("no picture can have that size");
  // 10 pixels at a scale of 0.25 make 2.5, hence 3, read from columns 0, 4 and 8.
  Picture target(PixelSize(std::ceil(size.x), std::ceil(size.y)));
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x) FromBelow(target, x, y) = Sample(source, step * Vec2(x, y));
  }
  return target;
}

}  // namespace

Picture MiscUtils::SizeTextureBilinear(const Picture& originalTexture, Vec2 size) {
  return Resample(originalTexture, size, Vec2(originalTexture.size()) / size);
}

Picture MiscUtils::ScaleTextureBilinear(const Picture& originalTexture, float scaleFactor) {
  return Resample(originalTexture, Vec2(originalTexture.size()) * scaleFactor, Vec2(1 / scaleFactor));
}

Picture MiscUtils::RotateTexture(const Picture& texture, float eulerAngles) {
  const float sine = std::sin(glm::radians(eulerAngles)), cosine = std::cos(glm::radians(eulerAngles));
  const Vec2 centre(texture.size() / 2);
  Picture turned(texture.size());
  for (int y = 0; y < turned.height(); ++y) {
    for (int x = 0; x < turned.width(); ++x) {
      const Vec2 offset = Vec2(x, y) - centre;
      // Turns the offset back by the angle, so the picture itself turns counter-clockwise: at 90
      // degrees, the pixel above the centre comes from the one to its right.
      const PixelSize from(sine * offset.y + cosine * offset.x + centre.x,
                           cosine * offset.y - sine * offset.x + centre.y);
      // The target keeps the source's size, so corners that turn past the edge are cut off.
      if (from.x >= 0 && from.x < texture.width() && from.y >= 0 && from.y < texture.height()) {
        FromBelow(turned, x, y) = FromBelow(texture, from.x, from.y);
      }
    }
  }
  return turned;
}

SpritePtr MiscUtils::TextureToSprite(Picture texture) {
  return texture.empty() ? nullptr : engine::Sprite::FromPicture(std::move(texture));
}
