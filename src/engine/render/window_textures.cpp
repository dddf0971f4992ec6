// The window's textures: the pages it is handed, the targets it draws into and reads back, and the quads
// it draws them with.
#include <array>
#include <span>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>

#include "engine/render/window.h"
#include "engine/render/window_sdl.h"

namespace engine {
namespace {

/// Makes the driver hold a texture made by SDL blue first, as `DrawTexelTimesColour` needs: SDL asks for
/// red first. What SDL writes into it later is turned round as it goes in. Says whether it could.
bool HoldBlueFirst(SDL_Texture* texture, PixelSize size) {
  using Image = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
  const auto image = reinterpret_cast<Image>(SDL_GL_GetProcAddress("glTexImage2D"));
  if (!image || SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return false;
  // A format of no stated size lets the driver choose the layout of the pixels that it is handed.
  image(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  SDL_GL_UnbindTexture(texture);
  return true;
}

/// Has the driver hold `blocks` in the texture as they are, at their size, in place of what it held.
bool HoldBlocks(SDL_Texture* texture, const PictureBlocks& blocks) {
  using Image = void (*)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*);
  using Error = GLenum (*)();
  const auto image = reinterpret_cast<Image>(SDL_GL_GetProcAddress("glCompressedTexImage2D"));
  const auto error = reinterpret_cast<Error>(SDL_GL_GetProcAddress("glGetError"));
  if (!image || !error || SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return false;
  while (error() != GL_NO_ERROR) {
  }
  const GLenum format = blocks.opaque ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
  image(GL_TEXTURE_2D, 0, format, blocks.size.x, blocks.size.y, 0, GLsizei(blocks.bytes.size()),
        blocks.bytes.data());
  const bool held = error() == GL_NO_ERROR;
  SDL_GL_UnbindTexture(texture);
  return held;
}

}  // namespace

void Window::Apply(const std::vector<TextureChange>& changes) {
  for (const auto& [kind, id, place, pixels, blocks] : changes) {
    if (kind == TextureChange::Kind::Create) {
      textures_[id] = MakePicture(place);
    } else if (kind == TextureChange::Kind::Packed) {
      textures_[id] = MakePacked(blocks);
    } else if (kind == TextureChange::Kind::Write) {
      const SDL_Rect area{place.x, place.y, pixels.width(), pixels.height()};
      SDL_UpdateTexture(textures_[id].get(), &area, pixels.pixels().data(), pixels.width() * 4);
    } else {
      textures_.erase(id);
    }
  }
}

bool Window::ReadAt(SDL_Texture* target, PixelSize corner, Picture& picture) {
  return ReadAt(target, corner, picture.size(), picture.pixels().data());
}

bool Window::ReadAt(SDL_Texture* target, PixelSize corner, PixelSize size, void* pixels) {
  SDL_SetRenderTarget(renderer_.get(), target);
  const SDL_Rect viewport{corner.x, corner.y, size.x, size.y};
  SDL_RenderSetViewport(renderer_.get(), &viewport);
  return SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels, size.x * 4) == 0;
}

Picture Window::Read(SDL_Texture* target, PixelSize size) {
  SDL_SetRenderTarget(renderer_.get(), target);
  SDL_RenderSetViewport(renderer_.get(), nullptr);
  Picture picture(size);
  const int failed = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                          picture.pixels().data(), size.x * 4);
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  if (failed) Fail("cannot read the screen");
  return picture;
}

Window::Owned<SDL_Texture> Window::MakeTarget(PixelSize size) {
  Owned<SDL_Texture> target(
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, size.x, size.y));
  if (!target) Fail("cannot make a render target");
  return target;
}

Window::Owned<SDL_Texture> Window::MakePicture(PixelSize size, bool writtenBySdl) {
  // SDL would have the driver lay out and clear a texture of the whole size red first, which the driver
  // then lays out and clears again blue first: each is fresh memory, some 2 ms for one of the window's
  // size. One that SDL never writes is made at a pixel, and given its size blue first alone: SDL draws from
  // it with coordinates from 0 to 1, which stand for the whole of it at either size.
  const PixelSize made = blueFirst_ && !writtenBySdl ? PixelSize(1) : size;
  Owned<SDL_Texture> picture(
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, made.x, made.y));
  if (!picture || (blueFirst_ && !HoldBlueFirst(picture.get(), size) && made != size)) return nullptr;
  BlendOver(picture.get());
  return picture;
}

Window::Owned<SDL_Texture> Window::MakePacked(const PictureBlocks& blocks) {
  // SDL draws from it with coordinates from 0 to 1, whatever size the driver holds it at.
  if (takesBlocks_) {
    Owned<SDL_Texture> picture(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1));
    if (picture && HoldBlocks(picture.get(), blocks)) {
      BlendOver(picture.get());
      return picture;
    }
  }
  const Picture texels = Unpacked(blocks);
  Owned<SDL_Texture> picture = MakePicture(blocks.size);
  if (picture) SDL_UpdateTexture(picture.get(), nullptr, texels.pixels().data(), texels.width() * 4);
  return picture;
}

SDL_Texture* Window::Plain() {
  if (!plain_) {
    constexpr std::array<uint32_t, 4> kWhite{~0u, ~0u, ~0u, ~0u};
    plain_ = MakePicture(PixelSize(2));
    SDL_UpdateTexture(plain_.get(), nullptr, kWhite.data(), 2 * 4);
  }
  return plain_.get();
}

void Window::Cover(const SDL_Rect& rect, SDL_Color color) { Quad(Plain(), rect, color, {}); }

void Window::Cover(std::span<const SDL_Rect> rects, SDL_Color color) {
  std::vector<SDL_Vertex> corners;
  std::vector<int> triangles;
  for (const SDL_Rect& rect : rects) {
    const int first = int(corners.size());
    for (const auto [x, y] : {std::pair{rect.x, rect.y},
                              {rect.x + rect.w, rect.y},
                              {rect.x, rect.y + rect.h},
                              {rect.x + rect.w, rect.y + rect.h}})
      corners.push_back({{float(x), float(y)}, color, {0.5f, 0.5f}});
    for (const int corner : {0, 1, 2, 1, 3, 2}) triangles.push_back(first + corner);
  }
  if (corners.empty()) return;
  SDL_RenderGeometry(renderer_.get(), Plain(), corners.data(), int(corners.size()), triangles.data(),
                     int(triangles.size()));
}

void Window::Quad(SDL_Texture* texture, const SDL_Rect& rect, SDL_Color color, PixelSize of, PixelSize from) {
  const auto corner = [&](int x, int y) {
    const Vec2 uv =
        of.x > 0 ? Vec2(PixelSize(x, y) - PixelSize(rect.x, rect.y) + from) / Vec2(of) : Vec2(0.5f);
    return SDL_Vertex{{float(x), float(y)}, color, {uv.x, uv.y}};
  };
  const std::array<SDL_Vertex, 4> corners{corner(rect.x, rect.y), corner(rect.x + rect.w, rect.y),
                                          corner(rect.x, rect.y + rect.h),
                                          corner(rect.x + rect.w, rect.y + rect.h)};
  constexpr std::array<int, 6> kTriangles{0, 1, 2, 1, 3, 2};
  SDL_RenderGeometry(renderer_.get(), texture, corners.data(), int(corners.size()), kTriangles.data(),
                     int(kTriangles.size()));
}

SDL_Texture* Window::Layer(size_t depth, PixelSize size) {
  if (std::exchange(layerSize_, size) != size) layers_.clear();
  while (layers_.size() < depth) layers_.push_back(MakeTarget(size));
  return layers_[depth - 1].get();
}

}  // namespace engine
