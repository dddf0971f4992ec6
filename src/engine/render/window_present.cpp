// How the window shows a frame: drawn into its back buffer or a texture, and handed over whole or in part.
#include <memory>
#include <numeric>
#include <tuple>

#include <SDL.h>
#include <glm/common.hpp>

#include "engine/render/window.h"
#include "engine/render/window_partial_swap.h"
#include "engine/render/window_sdl.h"
#include "engine/render/x11_damage_post.h"

namespace engine {
namespace {

/// Putting a part of the back buffer on the window as an image reads it back and copies it, which costs some
/// ten times a pixel what the whole swap costs a pixel of the window: past this share of the window, the
/// whole swap shows the same for less.
constexpr double kMostPosted = 0.1;

}  // namespace

void Window::Present(const DrawList& list, PixelSize size, const std::vector<Rect>& damage) {
  drawn_ = {};
  queued_ = 0;
  // In whole pixels. Two rectangles may then share a row of them, which each draws alike.
  std::vector<Rect> areas;
  for (const Rect& each : damage) {
    const Rect area = Rect{{0, 0}, size}.Intersection({glm::floor(each.min), glm::ceil(each.max)});
    if (!area.empty()) areas.push_back(area);
  }
  if (KeepBeneathVeil(list, size)) areas = {Rect{{0, 0}, size}};
  drawsSheet_ = KeepSheet(list, size);
  keepsBackBuffer_ ? PresentInBackBuffer(list, size, std::move(areas))
                   : PresentThroughTexture(list, size, std::move(areas));
  // A still screen draws no frame that would let go of it.
  if (std::exchange(laysBack_, false)) kept_.reset();
  shownPainted_ = list.painted;
}

void Window::PresentInBackBuffer(const DrawList& list, PixelSize size, std::vector<Rect> areas) {
  SDL_Renderer* renderer = renderer_.get();
  const Rect whole{{0, 0}, size};
  const PixelSize window = pixelSize(), corner = (window - size) / 2;
  if (std::exchange(shownSize_, size) != size || std::exchange(shownWindow_, window) != window)
    areas = {whole};
  const bool all = areas.size() == 1 && areas.front() == whole;
  bool cleared = false;
  if (all) {
    // A clear costs the driver next to nothing, where drawing what it lays down would cost a pass over
    // every pixel. Where the frame fills the window, it lays down the frame's ground as well.
    const SDL_Color ground = GroundOf(list), clear = window == size ? ground : kSurroundColor;
    cleared = std::tie(clear.r, clear.g, clear.b) == std::tie(ground.r, ground.g, ground.b);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer);
  }
  for (const Rect& area : areas) Draw(list, nullptr, size, area, corner, cleared);
  // Sought once it draws, and not while the window opens.
  if (!std::exchange(soughtPartialSwap_, true)) {
    SDL_RenderFlush(renderer);  // The context is made current on this thread as the renderer draws.
    partialSwap_ = PartialSwap::Find(window_.get(), renderer);
  }
  // What the window shows matches the back buffer only from a whole swap until its pixels may have been
  // spoiled: by an exposure, a resize or a move to another screen.
  const int64_t damaged = std::accumulate(
      areas.begin(), areas.end(), int64_t{0},
      [](int64_t sum, const Rect& area) { return sum + int64_t(area.width()) * int64_t(area.height()); });
  const int64_t windowPixels = int64_t{window.x} * window.y;
  const bool posts = partialSwap_ && partialSwap_->post;
  // Through memory that the X server maps, an image costs less than the swap, even one of the whole window.
  const bool postsAll = posts && partialSwap_->post->ShowsAllForLess();
  const bool everything = all || spoiled_;
  if (partialSwap_ &&
      (postsAll || (!everything && (!posts || double(damaged) <= kMostPosted * double(windowPixels))))) {
    // The window shows the back buffer already, which an image put on it left as it was.
    if (areas.empty() && posts && !everything) return;
    SDL_RenderFlush(renderer);
    std::vector<SDL_Rect> shown;
    for (const Rect& area : areas) {
      const SDL_Rect rect = ToSdl(area);
      shown.push_back({rect.x + corner.x, rect.y + corner.y, rect.w, rect.h});
    }
    // With what lies around the frame.
    if (everything) shown = {{0, 0, window.x, window.y}};
    if (!shown.empty() && partialSwap_->Show(renderer, shown, window)) {
      drawn_.shown = everything ? windowPixels : damaged;
      spoiled_ = false;
      return;
    }
  }
  SDL_RenderPresent(renderer);
  drawn_.shown = windowPixels;
  spoiled_ = false;
}

void Window::PresentThroughTexture(const DrawList& list, PixelSize size, std::vector<Rect> areas) {
  SDL_Renderer* renderer = renderer_.get();
  if (!shown_ || shownSize_ != size) {
    shown_ = MakeTarget(size);
    shownSize_ = size;
    SDL_SetTextureBlendMode(shown_.get(), SDL_BLENDMODE_NONE);
    areas = {Rect{{0, 0}, size}};
  }
  const bool whole = areas.size() == 1 && areas.front() == Rect{{0, 0}, size};
  if (whole) {
    // As the back buffer is, where the frame fills it.
    const SDL_Color ground = GroundOf(list);
    SDL_SetRenderTarget(renderer, shown_.get());
    SDL_SetRenderDrawColor(renderer, ground.r, ground.g, ground.b, ground.a);
    SDL_RenderClear(renderer);
  }
  for (const Rect& area : areas) Draw(list, shown_.get(), size, area, PixelSize(0), whole);

  // The window's own buffers are not kept from one frame to the next.
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_RenderSetClipRect(renderer, nullptr);
  const PixelSize window = pixelSize(), corner = (window - size) / 2;
  if (window != size) {
    SDL_SetRenderDrawColor(renderer, kSurround.r, kSurround.g, kSurround.b, kSurround.a);
    SDL_RenderClear(renderer);
  }
  const SDL_Rect place{corner.x, corner.y, size.x, size.y};
  SDL_RenderCopy(renderer, shown_.get(), nullptr, &place);
  SDL_RenderPresent(renderer);
  drawn_.shown = int64_t{window.x} * window.y;
}

Picture Window::Shown() {
  if (keepsBackBuffer_) {
    // What the back buffer holds, in the middle of the window.
    Picture picture(shownSize_);
    if (!ReadAt(nullptr, (pixelSize() - shownSize_) / 2, picture)) Fail("cannot read the screen");
    return picture;
  }
  if (!shown_) Fail("nothing has been shown");
  return Read(shown_.get(), shownSize_);
}

Picture Window::Capture(const DrawList& list, PixelSize size) {
  const Owned<SDL_Texture> target = MakeTarget(size);
  const DrawnPixels shown = drawn_;
  // Everything, as painted.
  const bool kept = std::exchange(drawsKept_, false), keeps = std::exchange(keepsNow_, false);
  const bool sheet = std::exchange(drawsSheet_, false);
  Draw(list, target.get(), size, {{0, 0}, size});
  drawsKept_ = kept;
  keepsNow_ = keeps;
  drawsSheet_ = sheet;
  drawn_ = shown;
  return Read(target.get(), size);
}

}  // namespace engine
