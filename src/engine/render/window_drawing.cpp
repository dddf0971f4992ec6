// How the window draws a frame's commands within a rectangle: the ground, the layers of masks, and the
// triangles that the driver is handed.
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/render/triangles_within.h"
#include "engine/render/window.h"
#include "engine/render/window_sdl.h"

namespace engine {
namespace {

/// SDL holds every draw's triangles back until it flushes, a vertex for each index, and keeps room for the
/// most it ever held; the driver keeps room for the largest draw that it was handed. A frame drawn whole, as
/// a board's first, holds some 5,000 indices, most in one draw, where a frame of a drag holds a few dozen:
/// flushed once it would hold more than this, neither keeps room for more than a part of a frame.
constexpr size_t kMostQueued = 512;

}  // namespace

void Window::Draw(const DrawList& list, SDL_Texture* target, PixelSize size, const Rect& area,
                  PixelSize corner, bool cleared) {
  // The kept copy of what a veil has gone from is all the frame.
  if (laysBack_) return DrawWithin(list, 0, 0, target, size, area, corner, cleared);
  // Within a turned picture's opaque middle, and the opaque part beside it, nothing beneath it shows, the
  // ground with it; the driver draws what lies beneath a turned picture through its general code, at some
  // twice the cost a pixel. The picture and what lies over it are drawn within the whole area all the
  // same: drawn within the clips around the middle, the picture came out otherwise by a step or two in 255
  // in the tiles that they cross.
  const size_t end = list.commands.size();
  const bool holed = list.turned && !list.veil && !list.sheet &&
                     std::ranges::any_of(list.turned->pixels,
                                         [&](const Rect& hole) { return !hole.Intersection(area).empty(); });
  if (!holed) return DrawWithin(list, 0, end, target, size, area, corner, cleared);
  const std::vector<Rect> rests = Outside(list.turned->pixels, area);
  // The ground of every rest in one draw, before what lies beneath the picture rest by rest: the driver
  // keeps a copy of its state at each switch between the plain texture and a page.
  if (!cleared) {
    std::vector<SDL_Rect> grounds;
    for (const Rect& rest : rests) {
      grounds.push_back(ToSdl(rest));
      drawn_.ground += int64_t{grounds.back().w} * grounds.back().h;
    }
    DrawInto(target, size, area, corner);
    Cover(grounds, GroundOf(list));
  }
  for (const Rect& rest : rests)
    DrawWithin(list, 0, list.turned->command, target, size, rest, corner, /*cleared=*/true);
  DrawWithin(list, list.turned->command, end, target, size, area, corner, /*cleared=*/true);
}

void Window::DrawWithin(const DrawList& list, size_t from, size_t to, SDL_Texture* target, PixelSize size,
                        const Rect& area, PixelSize corner, bool cleared) {
  const SDL_Rect within = ToSdl(area);
  drawn_.redrawn += int64_t{within.w} * within.h;
  DrawInto(target, size, area, corner);
  // A clear would not keep to the clip. What the kept sheet lays down is opaque and needs no ground.
  if (!cleared) {
    const Rect held = drawsSheet_ && !drawsKept_ ? SheetHeld(*list.sheet, area) : Rect{};
    for (const Rect& rest : Around(held, area)) {
      if (rest.empty()) continue;
      const SDL_Rect part = ToSdl(rest);
      Cover(part, GroundOf(list));
      drawn_.ground += int64_t{part.w} * part.h;
    }
  }
  if (laysBack_) LayCopy(within, size, 255);
  // What lies beneath a veil is kept as it is drawn whole, once, and laid down in its place after.
  const size_t veil = list.veil ? list.veil->command : list.commands.size();
  DrawCommands(list, drawsKept_ ? veil : from, to, target, size, area, corner, true);
  if (!sheetFresh_.empty()) KeepFresh(target, size, corner, list.sheet->origin);
}

void Window::DrawInto(SDL_Texture* target, PixelSize size, const Rect& area, PixelSize corner) {
  const SDL_Rect within = ToSdl(area);
  SDL_SetRenderTarget(renderer_.get(), target);
  const SDL_Rect viewport{corner.x, corner.y, size.x, size.y};
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_RenderSetViewport(renderer_.get(), &viewport);
  SDL_RenderSetClipRect(renderer_.get(), &within);
  // A texture made or written between frames leaves SDL's fixed-pipeline renderer believing texturing on
  // where it is off, and every picture would then come out as a plain box. Letting go of a texture sets its
  // belief right, as a draw without one would, which the driver would make code of its own for.
  SDL_GL_UnbindTexture(Plain());
}

void Window::DrawCommands(const DrawList& list, size_t from, size_t to, SDL_Texture* target, PixelSize size,
                          const Rect& area, PixelSize corner, bool sheets) {
  SDL_Renderer* renderer = renderer_.get();
  size_t depth = 0;
  const SDL_Rect within = ToSdl(area);
  const auto enter = [&](size_t newDepth) {
    depth = newDepth;
    SDL_SetRenderTarget(renderer, depth > 0 ? Layer(depth, size) : target);
    const SDL_Rect viewport{depth > 0 ? 0 : corner.x, depth > 0 ? 0 : corner.y, size.x, size.y};
    // SDL places a clip anew when it changes, and not when the viewport moves under it: a clip that a
    // viewport at the window's corner left would cut a frame drawn in the middle of a wider window.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetClipRect(renderer, &within);
  };
  enter(0);
  const auto pixels = [](const SDL_Rect& rect) { return int64_t{rect.w} * rect.h; };
  const size_t veil = list.veil ? list.veil->command : list.commands.size();
  for (size_t i = from; i < to; ++i) {
    if (sheets && drawsSheet_ && i == list.sheet->first) {
      DrawSheet(list, target, size, area, corner);
      i = list.sheet->end - 1;
      enter(depth);
      continue;
    }
    DrawList::Command command = list.commands[i];
    // The clear laid down the box that begins it.
    if (drawsKept_ && list.veil->ground && list.veil->ground->command == i) {
      command.firstIndex += DrawList::kBoxIndices;
      command.indexCount -= DrawList::kBoxIndices;
    }
    if (i == veil && std::exchange(keepsNow_, false)) Keep(target, size, corner);
    const SDL_Rect clip = ToSdl(command.clip.Intersection(area));
    if (clip.w <= 0 || clip.h <= 0) continue;
    if (i == veil && drawsKept_) {
      if (command.indexCount > 0) LayKept(*list.veil, clip, size);
      continue;
    }
    if (command.kind == DrawList::Command::Kind::Triangles) {
      if (command.bounds.Grown(1).Intersection(area).empty()) continue;
      // SDL checks every vertex it is given, so it gets only those of these triangles.
      const Within triangles =
          TrianglesWithin(list, command, {{clip.x, clip.y}, {clip.x + clip.w, clip.y + clip.h}}, size);
      if (triangles.indices.empty()) continue;
      // Where boxes were cut, the vertices that the rest use, with the corners of the cut ones after them.
      std::vector<DrawList::Vertex> joined;
      if (!triangles.cut.empty()) {
        joined.assign(list.vertices.begin() + triangles.low, list.vertices.begin() + triangles.high + 1);
        joined.insert(joined.end(), triangles.cut.begin(), triangles.cut.end());
      }
      const DrawList::Vertex& first = joined.empty() ? list.vertices[triangles.low] : joined.front();
      const int vertices = joined.empty() ? triangles.high - triangles.low + 1 : int(joined.size());
      constexpr int kStride = sizeof(DrawList::Vertex);
      drawn_.triangles += triangles.pixels;
      drawn_.handed += int64_t(triangles.indices.size() / 3);
      drawn_.cut += int(triangles.cut.size() / 4);
      ++drawn_.draws;
      SDL_RenderSetClipRect(renderer, &clip);
      // Without a page, the vertices' colours alone, as through the white texture.
      SDL_Texture* texture = textures_[command.texture].get();
      const std::span<const int> indices = triangles.indices;
      // In parts of whole boxes, so that the driver still takes each box's two triangles as a pair.
      constexpr size_t kPart = kMostQueued / DrawList::kBoxIndices * DrawList::kBoxIndices;
      for (size_t at = 0; at < indices.size(); at += kPart) {
        const std::span<const int> part = indices.subspan(at, std::min(kPart, indices.size() - at));
        if (queued_ > 0 && queued_ + part.size() > kMostQueued) {
          SDL_RenderFlush(renderer);
          queued_ = 0;
        }
        queued_ += part.size();
        SDL_RenderGeometryRaw(renderer, texture ? texture : Plain(), &first.position.x, kStride,
                              reinterpret_cast<const SDL_Color*>(&first.color), kStride, &first.uv.x, kStride,
                              vertices, part.data(), int(part.size()), sizeof(int));
      }
    } else if (command.kind == DrawList::Command::Kind::PushLayer) {
      enter(depth + 1);
      // Transparent, which nothing drawn over what lies there can make it, whatever texel the driver's
      // program reads for a draw without a texture.
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
      SDL_RenderFillRect(renderer, &clip);
      drawn_.layers += pixels(clip);
    } else {
      SDL_Texture* mask = Layer(depth, size);
      SDL_Texture* content = Layer(depth - 1, size);
      enter(depth - 1);
      if (SDL_SetTextureBlendMode(mask, Blend(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA)) == 0) {
        SDL_RenderCopy(renderer, mask, &clip, &clip);
      }
      enter(depth - 1);
      BlendOver(content);
      SDL_RenderCopy(renderer, content, &clip, &clip);
      drawn_.layers += 2 * pixels(clip);
    }
  }
}

}  // namespace engine
