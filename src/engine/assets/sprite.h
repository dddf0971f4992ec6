// A named picture that images show. It is decoded only when it is first drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/picture.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprite {
 public:
  static SpritePtr FromPicture(Picture picture, std::string name = "");

  Sprite(std::string name, PixelSize size, Insets border, std::function<Picture()> decode);

  const std::string& name() const { return name_; }
  /// In pixels, which are canvas units when it is shown at its own size.
  Vec2 size() const { return size_; }
  /// The edges that a sliced image does not stretch.
  const Insets& border() const { return border_; }
  /// Decodes it anew. A damaged picture is logged and comes out transparent.
  Picture Pixels() const;
  /// Never reused, unlike an address.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  PixelSize size_;
  Insets border_;
  std::function<Picture()> decode_;
  uint64_t id_;
};

}  // namespace engine
