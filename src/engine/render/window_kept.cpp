// What the window keeps from frame to frame beyond the frame itself: what lies beneath a settled veil, and
// what a moving sheet drew.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>
#include <glm/common.hpp>

#include "engine/render/damage.h"
#include "engine/render/window.h"
#include "engine/render/window_sdl.h"
#include "engine/render/x11_damage_post.h"

namespace engine {
namespace {

/// A sheet is kept while what changes of it from one frame to the next leaves at least this share whole.
constexpr float kMostOfASheet = 0.5f;

/// The veil's colour as it was before its alpha was multiplied in: where the kept texture is laid down over
/// it tinted by one less that alpha, with premultiplied blending, it shows through by the alpha.
SDL_Color Through(const DrawList::Veil& veil) {
  const Pixel color = veil.color;
  const auto straight = [&](uint8_t channel) {
    return Uint8(color.a == 0 ? 0 : std::min(255, (channel * 255 + color.a / 2) / color.a));
  };
  return {straight(color.r), straight(color.g), straight(color.b), 255};
}

/// What a frame is drawn on.
SDL_Color Ground(const DrawList& list) {
  return list.ground ? SDL_Color{list.ground->r, list.ground->g, list.ground->b, list.ground->a}
                     : kSurroundColor;
}

/// Reads `size` pixels at `corner` of what the renderer draws into, its window where `target` is none, into
/// `texture`, held blue first: the driver hands them over and takes them in as it holds them, where SDL would
/// read them into a buffer of its own, flip them, and turn each round twice on the way. They go a band of
/// rows at a time through some 35 KiB of the heap: a buffer of the whole frame would be fresh pages, which
/// cost more to fault in than the reading and the upload together. The window's rows run up from its foot, of
/// `height`, and the driver turns them round as it reads; a texture's run down. Says whether it could.
bool ReadBlueFirst(SDL_Renderer* renderer, SDL_Texture* target, PixelSize corner, PixelSize size, int height,
                   SDL_Texture* texture) {
  using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
  using PixelStore = void (*)(GLenum, GLint);
  using SubImage = void (*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
  constexpr int kBand = 16;
  const auto read = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  const auto store = reinterpret_cast<PixelStore>(SDL_GL_GetProcAddress("glPixelStorei"));
  const auto subImage = reinterpret_cast<SubImage>(SDL_GL_GetProcAddress("glTexSubImage2D"));
  const bool window = target == nullptr;
  if (!read || !store || !subImage || (window && !SDL_GL_ExtensionSupported("GL_MESA_pack_invert")) ||
      SDL_SetRenderTarget(renderer, target) != 0)
    return false;
  // What SDL holds back of its drawing goes to the driver first.
  SDL_RenderFlush(renderer);
  if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return false;
  // SDL leaves the row length of its last read and upload.
  for (const GLenum setting : {GL_PACK_ROW_LENGTH, GL_UNPACK_ROW_LENGTH}) store(setting, 0);
  for (const GLenum setting : {GL_PACK_ALIGNMENT, GL_UNPACK_ALIGNMENT}) store(setting, 4);
  if (window) store(kPackInvert, GL_TRUE);
  std::vector<Pixel> band(size_t(size.x) * kBand);
  for (int y = 0; y < size.y; y += kBand) {
    const int rows = std::min(kBand, size.y - y);
    read(corner.x, window ? height - corner.y - y - rows : corner.y + y, size.x, rows, GL_BGRA,
         GL_UNSIGNED_INT_8_8_8_8_REV, band.data());
    subImage(GL_TEXTURE_2D, 0, 0, y, size.x, rows, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, band.data());
  }
  if (window) store(kPackInvert, GL_FALSE);
  SDL_GL_UnbindTexture(texture);
  return true;
}

}  // namespace

SDL_Color Window::GroundOf(const DrawList& list) const {
  if (!drawsKept_) return Ground(list);
  if (const auto& box = list.veil->ground) return {box->color.r, box->color.g, box->color.b, box->color.a};
  return Through(*list.veil);
}

bool Window::KeepBeneathVeil(const DrawList& list, PixelSize size) {
  drawsKept_ = keepsNow_ = false;
  // The screen that a veil has gone from looks as it was kept, as the hub once its menu has closed: it is
  // laid down in one pass, where drawing the hub whole costs some twice as much.
  laysBack_ = kept_ && !list.veil && !list.sheet && keptSize_ == size && list.painted == keptBeneath_;
  if (laysBack_) return true;
  const uint64_t beneath = list.veil ? list.veil->beneath : 0;
  if (kept_ && (!list.veil || keptBeneath_ != beneath || keptSize_ != size)) kept_.reset();
  // Keeping costs a frame drawn whole and read back: what lies beneath a veil that comes in over a turning
  // carousel would pay it in every frame.
  if (!list.veil || !list.veil->settled) return false;
  drawsKept_ = bool(kept_);
  if (kept_) return false;
  keptBeneath_ = beneath;
  keptSize_ = size;
  // The frame shown last painted what lies beneath and nothing over it: the window holds it already.
  const PixelSize window = pixelSize();
  if (shownPainted_ == beneath && shownSize_ == size &&
      (keepsBackBuffer_ ? shownWindow_ == window : bool(shown_))) {
    Keep(keepsBackBuffer_ ? nullptr : shown_.get(), size,
         keepsBackBuffer_ ? (window - size) / 2 : PixelSize(0));
    drawsKept_ = bool(kept_);
    if (kept_) return false;
  }
  keepsNow_ = true;
  return true;
}

void Window::Keep(SDL_Texture* target, PixelSize size, PixelSize corner) {
  // Read back, so that the driver draws nothing into a texture, for which it would make code of its own.
  if (blueFirst_) {
    kept_ = MakePicture(size, /*writtenBySdl=*/false);
    if (kept_ && ReadBlueFirst(renderer_.get(), target, corner, size, pixelSize().y, kept_.get())) return;
  }
  kept_ = MakePicture(size);
  if (!kept_) return;
  Picture beneath(size);
  if (ReadAt(target, corner, beneath))
    SDL_UpdateTexture(kept_.get(), nullptr, beneath.pixels().data(), size.x * 4);
  else
    kept_.reset();
}

void Window::LayKept(const DrawList::Veil& veil, const SDL_Rect& clip, PixelSize size) {
  SDL_RenderSetClipRect(renderer_.get(), &clip);
  // The clear laid down the colour of the box over the veil.
  if (veil.ground) {
    Cover(clip, Through(veil));
    drawn_.ground += int64_t{clip.w} * clip.h;
  }
  LayCopy(clip, size, 255 - veil.color.a);
}

void Window::LayCopy(const SDL_Rect& clip, PixelSize size, uint8_t through) {
  SDL_RenderSetClipRect(renderer_.get(), &clip);
  Quad(kept_.get(), clip, {through, through, through, through}, size, {clip.x, clip.y});
  drawn_.triangles += int64_t{clip.w} * clip.h;
  ++drawn_.draws;
}

bool Window::KeepSheet(const DrawList& list, PixelSize size) {
  if (!list.sheet || list.sheet->area.empty()) {
    sheet_.reset();
    // Given empty braces, a vector would keep its memory: these are let go of.
    sheetPixels_ = std::vector<Pixel>();
    sheetPieces_ = std::vector<DrawList::Piece>();
    return false;
  }
  if (!sheet_ || sheetSize_ != size) {
    // What it holds is opaque and laid down on whole pixels: copied from the nearest texel, unblended, the
    // driver's fast path moves it for a third of what a blend between texels costs, to the same pixels.
    sheet_ = MakePicture(size);
    if (!sheet_) return false;
    SDL_SetTextureBlendMode(sheet_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(sheet_.get(), SDL_ScaleModeNearest);
    sheetSize_ = size;
    sheetHolds_ = {};
  }
  // Where nothing beneath the sheet paints within its area, it holds the ground it was drawn on.
  const SDL_Color on = GroundOf(list);
  const Pixel ground{on.r, on.g, on.b, on.a};
  const bool sameGround = std::exchange(sheetGround_, ground) == ground;
  const std::vector<DrawList::Piece>& pieces = list.sheet->pieces;
  const std::vector<Rect> changes = Damage(sheetPieces_, pieces);
  // What it holds is what it paints there now but where its pieces came, went or changed: it keeps the
  // largest part of what it held on one side of each change, as the rows beyond a text that the view's
  // edge cuts.
  const auto clearOfChanges = [&](Rect held) {
    for (const Rect& changed : changes) {
      if (changed.Intersection(held).empty()) continue;
      const std::array<Rect, 4> sides{
          Rect{held.min, {changed.min.x, held.max.y}}, Rect{{changed.max.x, held.min.y}, held.max},
          Rect{held.min, {held.max.x, changed.min.y}}, Rect{{held.min.x, changed.max.y}, held.max}};
      Rect largest;
      for (const Rect& side : sides) {
        const Rect part = side.Intersection(held);
        if (!part.empty() && (largest.empty() || Area(part) > Area(largest))) largest = part;
      }
      held = largest;
    }
    return held;
  };
  sheetHolds_ = sameGround ? clearOfChanges(sheetHolds_) : Rect{};
  // A sheet that changes over most of its area from one frame to the next would lose what it kept in the
  // next frame too: it is then not read back.
  const Rect all = list.sheet->area.Moved(-list.sheet->origin);
  sheetKeeps_ = sameGround && Area(clearOfChanges(all)) >= kMostOfASheet * Area(all);
  sheetPieces_.assign(pieces.begin(), pieces.end());
  return true;
}

namespace {

/// A rectangle of the frame where the kept sheet wraps round, and where it lies in the kept texture.
struct Wrapped {
  SDL_Rect frame, texels;
};

/// Splits `rect`, of the frame, where the kept texture of `size` wraps round, with a sheet at `origin`.
std::vector<Wrapped> WrapRound(const Rect& rect, Vec2 origin, PixelSize size) {
  struct Span {
    int at, length, texel;
  };
  // Along one axis, in at most two parts, since no rectangle of the frame is longer than the texture.
  const auto spans = [](int from, int to, int origin, int length) {
    const int texel = ((from - origin) % length + length) % length;
    const int first = std::min(to - from, length - texel);
    std::vector<Span> parts{{from, first, texel}};
    if (first < to - from) parts.push_back({from + first, to - from - first, 0});
    return parts;
  };
  std::vector<Wrapped> parts;
  const SDL_Rect whole = ToSdl(rect);
  const glm::ivec2 at(origin);
  for (const Span& x : spans(whole.x, whole.x + whole.w, at.x, size.x)) {
    for (const Span& y : spans(whole.y, whole.y + whole.h, at.y, size.y))
      parts.push_back({{x.at, y.at, x.length, y.length}, {x.texel, y.texel, x.length, y.length}});
  }
  return parts;
}

}  // namespace

bool Window::HoldsMostOf(const DrawList::Sheet& sheet) const {
  return sheet_ && Area(sheetHolds_) >= kMostOfASheet * Area(sheet.area);
}

Rect Window::SheetHeld(const DrawList::Sheet& sheet, const Rect& area) const {
  return sheetHolds_.Moved(sheet.origin).Intersection(sheet.area).Intersection(area);
}

void Window::DrawSheet(const DrawList& list, SDL_Texture* target, PixelSize size, const Rect& area,
                       PixelSize corner) {
  SDL_Renderer* renderer = renderer_.get();
  const DrawList::Sheet& sheet = *list.sheet;
  const Rect own = sheet.area.Intersection(area);
  const Rect held = SheetHeld(sheet, area);
  if (!held.empty()) {
    const SDL_Rect clip = ToSdl(held);
    SDL_RenderSetClipRect(renderer, &clip);
    for (const Wrapped& part : WrapRound(held, sheet.origin, size)) {
      Quad(sheet_.get(), part.frame, {255, 255, 255, 255}, size, {part.texels.x, part.texels.y});
      drawn_.triangles += int64_t{part.frame.w} * part.frame.h;
      ++drawn_.draws;
    }
  }
  // The rest of the sheet, beside what was laid down and beyond its area.
  for (const Rect& rest : Around(held, area)) {
    if (!rest.empty()) DrawCommands(list, sheet.first, sheet.end, target, size, rest, corner, false);
  }
  // Read back once the frame is drawn, when the driver draws all that it was handed in any case, unless
  // what is painted over the sheet reaches what it drew.
  sheetFresh_.clear();
  for (const Rect& fresh : Around(held, own)) {
    if (!fresh.empty() && sheetKeeps_) sheetFresh_.push_back(fresh);
  }
  // A part of the frame that leaves the sheet out leaves what it holds as it was. What it held, and what each
  // part of a frame drew of it, lie in the kept texture as they are painted now: the larger is kept.
  const Rect holds = (sheetKeeps_ ? own : held).Moved(-sheet.origin);
  if (!own.empty() && Area(holds) >= Area(sheetHolds_)) sheetHolds_ = holds;
  const auto reaches = [&](const DrawList::Command& over) {
    const Rect paints = over.kind == DrawList::Command::Kind::Triangles
                            ? (over.indexCount > 0 ? over.bounds.Grown(1).Intersection(over.clip) : Rect{})
                            : over.clip;
    return std::ranges::any_of(sheetFresh_,
                               [&](const Rect& fresh) { return !paints.Intersection(fresh).empty(); });
  };
  if (std::any_of(list.commands.begin() + std::ptrdiff_t(sheet.end), list.commands.end(), reaches))
    KeepFresh(target, size, corner, sheet.origin);
}

void Window::KeepFresh(SDL_Texture* target, PixelSize size, PixelSize corner, Vec2 origin) {
  for (const Rect& fresh : std::exchange(sheetFresh_, {})) {
    const PixelSize at(fresh.min), span(fresh.size());
    sheetPixels_.resize(size_t(span.x) * span.y);
    if (!ReadAt(target, corner + at, span, sheetPixels_.data())) {
      sheetHolds_ = {};
      return;
    }
    for (const Wrapped& part : WrapRound(fresh, origin, size)) {
      const Pixel* first = &sheetPixels_[size_t(part.frame.y - at.y) * span.x + (part.frame.x - at.x)];
      SDL_UpdateTexture(sheet_.get(), &part.texels, first, span.x * 4);
    }
  }
}

}  // namespace engine
