#include "engine/render/x11_connection.h"

#include <SDL_endian.h>

namespace engine {

bool XConnection::Matches(::Window target) {
  XWindowAttributes attributes{};
  if (!getAttributes(display, target, &attributes)) return false;
  // The renderer reads 32-bit pixels of 8-bit red, green and blue, as such a visual holds them.
  const Visual* found = attributes.visual;
  if (attributes.depth != 24 || !found || found->c_class != TrueColor || found->red_mask != 0xFF0000 ||
      found->green_mask != 0xFF00 || found->blue_mask != 0xFF)
    return false;
  visual = attributes.visual;
  root = attributes.root;
  return true;
}

bool XConnection::Prepare(Drawable target) {
  // A server may pack such pixels in three bytes.
  XImage* image = createImage(display, visual, 24, ZPixmap, 0, nullptr, 1, 1, 32, 0);
  const bool words = image && image->bits_per_pixel == 32;
  if (image) image->f.destroy_image(image);
  if (!words) return false;
  gc = createGc(display, target, 0, nullptr);
  return gc != nullptr;
}

bool XConnection::Put(Drawable target, const uint32_t* words, const SDL_Rect& area) {
  XImage* image =
      createImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint32_t*>(words)),
                  area.w, area.h, 32, area.w * 4);
  if (!image) return false;
  // The pixels are words in this processor's order; Xlib turns them into the server's if it differs.
  image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  putImage(display, target, gc, image, 0, 0, area.x, area.y, area.w, area.h);
  image->data = nullptr;  // The pixels stay the caller's.
  image->f.destroy_image(image);
  return true;
}

}  // namespace engine
