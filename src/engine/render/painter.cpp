#include "engine/render/painter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include "engine/idle_memory.h"
#include "engine/render/damage.h"
#include "engine/render/picture_levels.h"
#include "engine/text/font.h"

namespace engine {
namespace {

using Source = TextureCache::Source;

uint64_t Bits(Vec2 v) { return uint64_t{std::bit_cast<uint32_t>(v.x)} << 32 | std::bit_cast<uint32_t>(v.y); }

/// Larger corners and blurs are drawn from a smaller tile, which then still fits a shared page.
constexpr float kLargestShapeReach = 120;
constexpr float kLargestGlyph = 200;
/// A turned picture's middle smaller than one of a software driver's tiles spares less than the draw calls
/// around it cost.
constexpr float kLeastTurnedMiddle = 64 * 64;

// NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, and lround is slow for every pixel
uint8_t Byte(float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255 + 0.5f); }

/// Where `mesh` is one quad over a box, its two triangles covering it between them, with the texture
/// upright on it: the box and what it spans of the texture.
std::optional<std::pair<Rect, Rect>> UprightQuad(const Mesh& mesh) {
  if (mesh.vertices.size() != 4 || mesh.indices.size() != 6) return std::nullopt;
  Rect local{Vec2(INFINITY), Vec2(-INFINITY)}, uvs = local;
  for (const Mesh::Vertex& v : mesh.vertices) {
    const Vec2 uv = glm::clamp(v.uv, 0.0f, 1.0f);
    local = {glm::min(local.min, v.position), glm::max(local.max, v.position)};
    uvs = {glm::min(uvs.min, uv), glm::max(uvs.max, uv)};
  }
  if (Area(local) <= 0 || Area(uvs) <= 0) return std::nullopt;
  for (const Mesh::Vertex& v : mesh.vertices) {
    const Vec2 along = (v.position - local.min) / local.size();
    const bool corner = (along.x == 0 || along.x == 1) && (along.y == 0 || along.y == 1);
    const Vec2 uv = glm::clamp(v.uv, 0.0f, 1.0f);
    if (!corner || glm::any(glm::greaterThan(glm::abs(uvs.min + along * uvs.size() - uv), Vec2(1e-5f))))
      return std::nullopt;
  }
  const auto area = [&](size_t first) {
    const Vec2 a = mesh.vertices[mesh.indices[first]].position,
               b = mesh.vertices[mesh.indices[first + 1]].position,
               c = mesh.vertices[mesh.indices[first + 2]].position;
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  };
  if (std::abs(area(0) + area(3) - Area(local)) > 1e-3f * Area(local)) return std::nullopt;
  return std::pair{local, uvs};
}

/// Of a box turned a little, its corners in turn, the upright box between the second and the third of
/// its corners each way, which lies within it.
std::optional<Rect> UprightWithin(const std::array<Vec2, 4>& corners) {
  std::array<float, 4> xs{}, ys{};
  for (size_t i = 0; i < 4; ++i) xs[i] = corners[i].x, ys[i] = corners[i].y;
  std::ranges::sort(xs);
  std::ranges::sort(ys);
  const Rect box{{xs[1], ys[1]}, {xs[2], ys[2]}};
  const auto inside = [&](Vec2 p) {
    int sides = 0;
    for (size_t i = 0; i < 4; ++i) {
      const Vec2 a = corners[i], b = corners[(i + 1) % 4];
      const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      sides += cross > 0 ? 1 : cross < 0 ? -1 : 0;
    }
    return std::abs(sides) == 4;
  };
  if (box.empty() || !inside(box.min) || !inside(box.max) || !inside({box.min.x, box.max.y}) ||
      !inside({box.max.x, box.min.y}))
    return std::nullopt;
  return box;
}
int Round(float value) { return static_cast<int>(std::lround(value)); }
Pixel Opaque(Color color) { return {Byte(color.r), Byte(color.g), Byte(color.b), 255}; }

/// The upper left corner of a box, out to its first texel within, with `blur` + 1 pixels of room outside.
/// The box's other three corners are the same corner mirrored, which its patch draws by running the texture
/// coordinates back.
Picture ShapeTile(int radius, float ring, int blur) {
  const int margin = blur + 1;
  const int half = margin + std::max({radius, blur, static_cast<int>(std::ceil(ring))}) + 1;
  const float softness = std::max(0.5f, static_cast<float>(blur));
  const auto coverage = [&](float outside) {
    const float t = Clamp01(0.5f - outside / (2 * softness));
    return blur > 0 ? t * t * (3 - 2 * t) : t;
  };
  Picture tile{PixelSize(half)};
  for (int y = 0; y < half; ++y) {
    for (int x = 0; x < half; ++x) {
      const Vec2 past = Vec2(margin + radius) - (Vec2(x, y) + 0.5f);
      const float outside =
          Length(glm::max(past, 0.0f)) + std::min(std::max(past.x, past.y), 0.0f) - float(radius);
      const uint8_t a = Byte(coverage(outside) - (ring > 0 ? coverage(outside + ring) : 0));
      tile.at(x, y) = {a, a, a, a};
    }
  }
  return tile;
}

}  // namespace

void Painter::Place(const Placement& placement) {
  placement_ = placement;
  scale_ = std::max(Length(placement.toPixels.x), Length(placement.toPixels.y)) / placement.effectScale;
}

void Painter::Box(const Rect& rect, BoxShape shape, Color color) {
  if (rect.empty() || color.a <= 0) return;
  if (shape.radius > 0 || shape.ring > 0 || shape.blur > 0) {
    ShapedBox(rect, shape, color);
  } else if (!HidesAll(rect, color) || !LaysGround(color)) {
    PlainBox(rect, color);
  }
}

bool Painter::LaysGround(Color color) {
  ++hidings_;
  list_.Clear();
  BeginPiece(piece_.key);
  // Of one colour, it is the ground that the frame is drawn on, and no triangles of its own.
  if (placement_.vertexTint) return false;
  list_.ground = Opaque(color * placement_.tint);
  Look(std::bit_cast<uint32_t>(*list_.ground));
  pieceBounds_ = frame_;
  return true;
}

void Painter::PlainBox(const Rect& rect, Color color) {
  const bool covers = Covers(color), veils = Veils(rect);
  // In a command of its own, so that what lies beneath it can be told from it.
  startsCommand_ = covers || veils;
  const int firstIndex = static_cast<int>(list_.indices.size());
  Patch(PlainRegion(), {{{rect.min.x, 0}, {rect.max.x, 1}}}, {{{rect.min.y, 0}, {rect.max.y, 1}}}, color);
  if (veils) {
    list_.veil = {list_.commands.size() - 1, list_.vertices.back().color, Beneath()};
    Unsettle();
    // And what follows in another.
    startsCommand_ = true;
  }
  if (covers) NoteCover(rect, color, firstIndex);
}

void Painter::NoteCover(const Rect& rect, Color color, int firstIndex) {
  Hides(rect);
  const Rect pixels =
      PixelsWithin(placement_.toPixels.Bounds(rect), /*surely=*/true).Intersection(placement_.clip);
  std::optional<Pixel> plain;
  if (!placement_.vertexTint) plain = Opaque(color * placement_.tint);
  if (!pixels.empty()) {
    list_.covers.push_back({list_.commands.size() - 1, pixels, plain, firstIndex});
    if (record_) {
      record_->covers.push_back({pixels, plain, static_cast<int>(list_.indices.size()) - firstIndex});
      Note(PaintedSteps::Kind::Cover, record_->covers.size() - 1);
    }
  }
}

void Painter::ShapedBox(const Rect& rect, BoxShape shape, Color color) {
  const float radius = std::clamp(shape.radius, 0.0f, std::min(rect.width(), rect.height()) / 2);
  const float density =
      std::min(scale_, kLargestShapeReach / (shape.blur + std::max({radius, shape.blur, shape.ring})));
  const int blur = Round(shape.blur * density);
  const int ringQuarters = shape.ring > 0 ? std::max(1, Round(shape.ring * density * 4)) : 0;
  const TextureRegion& tile = RegionOfShape(static_cast<int>(radius * density), ringQuarters, blur);

  const Rect outer = rect.Grown(float(blur + 1) / density);
  // The tile is one corner, out to the first of the box's middle texels, which the page repeats beyond it.
  // Each side of the patch runs into the tile, over its last texel and that texel's copy as the middle of
  // a tile of four corners would, and back out from that last texel: its far corner is the near one
  // mirrored.
  const float corner = (tile.size.x - 0.5f) / density;
  // Texture coordinates run up from the tile's lower edge, its innermost row.
  const auto into = [&](int axis, float texels) {
    const float uv = texels / tile.size.x;
    return axis == 0 ? uv : 1 - uv;
  };
  const auto stops = [&](int axis) {
    const float reach = std::min(corner, outer.size()[axis] / 2);
    const float texels = reach * density;
    // Where the box is too small for a middle, its two halves meet at the same texel.
    const std::optional<float> back = reach < corner ? std::nullopt : std::optional(into(axis, texels));
    return std::array<Stop, 4>{
        {{outer.min[axis], into(axis, 0)},
         {outer.min[axis] + reach, into(axis, texels)},
         {outer.max[axis] - reach, into(axis, reach < corner ? texels : texels + 1), back},
         {outer.max[axis], into(axis, 0)}}};
  };
  // A sharp ring's tile is transparent further in from its edge than a texel of margin, the ring's width
  // and a texel more, and drawing the ring's middle would go over the whole box for nothing: the patch then
  // has a stop at that band along each side too, and leaves out what lies within the bands but for their
  // corners.
  const float band = ringQuarters > 0 && blur == 0 ? (std::ceil(float(ringQuarters) / 4) + 2) / density : 0;
  if (band <= 0 || band >= std::min({corner, outer.width() / 2, outer.height() / 2})) {
    const std::array<Stop, 4> columns = stops(0), rows = stops(1);
    Patch(tile, columns, rows, color);
    if (ringQuarters > 0 || blur > 0 || radius * density < 2 || !Covers(color)) return;
    HidesBetweenCorners(rect, outer, corner, 1 / density, columns, rows);
    return;
  }
  const auto banded = [&](int axis) {
    const std::array<Stop, 4> edges = stops(axis);
    return std::array<Stop, 6>{{edges[0],
                                {edges[0].position + band, into(axis, band * density)},
                                edges[1],
                                edges[2],
                                {edges[3].position - band, into(axis, band * density)},
                                edges[3]}};
  };
  Patch(tile, banded(0), banded(1), color, /*hollow=*/true);
}

void Painter::HidesBetweenCorners(const Rect& rect, const Rect& outer, float corner, float texel,
                                  std::span<const Stop> columns, std::span<const Stop> rows) {
  // A sharp box of one opaque colour hides what lies beneath it but for its corners and its edges. Its
  // tile is opaque in its innermost column, and in the middle that repeats it, from the second texel in,
  // and in the column beside it from the third, where its corners are two texels round or more; the same
  // for its rows. Each segment of the patch keeps the tile's scale, so those columns lie within a texel of
  // the middle stops of a side that is not squeezed, and the bands between them hide all.
  if (corner <= outer.width() / 2) {
    Hides({{columns[1].position - texel, rect.min.y + 2 * texel},
           {columns[2].position + texel, rect.max.y - 2 * texel}});
  }
  if (corner <= outer.height() / 2) {
    Hides({{rect.min.x + 2 * texel, rows[1].position - texel},
           {rect.max.x - 2 * texel, rows[2].position + texel}});
  }
}

void Painter::Hides(const Rect& area) {
  const Rect pixels =
      PixelsWithin(placement_.toPixels.Bounds(area), /*surely=*/true).Intersection(placement_.clip);
  if (Area(pixels) > Area(piece_.hides)) piece_.hides = pixels;
}

bool Painter::LetsNothingThrough(Color color) const {
  const VertexTint* tint = placement_.vertexTint;
  return color.a * placement_.tint.a >= 1 && (!tint || tint->TintAt({0, 0}).a * tint->TintAt({1, 1}).a >= 1);
}

bool Painter::Covers(Color color) const {
  const Transform& t = placement_.toPixels;
  return LetsNothingThrough(color) && layers_ == 0 && t.x.y == 0 && t.y.x == 0;
}

bool Painter::Veils(const Rect& rect) const {
  const Transform& t = placement_.toPixels;
  return !placement_.vertexTint && layers_ == 0 && t.x.y == 0 && t.y.x == 0 &&
         list_.vertices.size() == pieceFirstVertex_ &&
         t.Bounds(rect).Grown(0.5f).Intersection(placement_.clip) == frame_;
}

uint64_t Painter::Beneath() const { return HashOf(list_.pieces); }

/// Screens stack up, and all that an opaque one covers need not be drawn.
bool Painter::HidesAll(const Rect& rect, Color color) const {
  return Covers(color) &&
         placement_.toPixels.Bounds(rect).Grown(0.5f).Intersection(placement_.clip) == frame_;
}

void Painter::PushLayer(const Rect& clip) {
  ClipOnSheet(clip, clip);
  ++layers_;
  list_.commands.push_back({DrawList::Command::Kind::PushLayer, clip});
  pieceBounds_ = pieceBounds_.Union(clip);
  NoteLayer(PaintedSteps::Kind::PushLayer, clip);
}

void Painter::PopMasked(const Rect& clip) {
  ClipOnSheet(clip, clip);
  layers_ -= 2;
  list_.commands.push_back({DrawList::Command::Kind::PopMasked, clip});
  pieceBounds_ = pieceBounds_.Union(clip);
  NoteLayer(PaintedSteps::Kind::PopMasked, clip);
}

void Painter::BeginPiece(uint64_t key) {
  piece_ = {.key = key};
  look_ = key;
  sheetLook_ = key;
  sheetReach_ = {};
  pieceBounds_ = {};
  pieceFirstVertex_ = list_.vertices.size();
}

void Painter::EndPiece() {
  // The vertices of a piece are its own, in the order it added them; their texels are in the look already.
  for (size_t at = pieceFirstVertex_; at < list_.vertices.size(); ++at) {
    const DrawList::Vertex& vertex = list_.vertices[at];
    uint32_t color = 0;
    std::memcpy(&color, &vertex.color, sizeof color);
    LookAt(vertex.position);
    Look(color);
  }
  piece_.look = look_;
  piece_.reach = pieceBounds_;
  if (inSheet_ && list_.sheet) list_.sheet->pieces.push_back({piece_.key, sheetLook_, sheetReach_});
  list_.pieces.push_back(piece_);
  if (record_) {
    record_->pieces.push_back(piece_);
    Note(PaintedSteps::Kind::Piece, record_->pieces.size() - 1);
  }
}

void Painter::Sliced(const Sprite& sprite, const Rect& rect, float borderScale, Color color) {
  const Insets& border = sprite.border();
  const auto stops = [&](int axis) {
    const float total = border.total()[axis];
    const float fit = total > 0 ? std::min(borderScale, rect.size()[axis] / total) : 0;
    const float low = border.low()[axis], high = border.high()[axis], size = sprite.size()[axis];
    return std::array<Stop, 4>{{{rect.min[axis], 0},
                                {rect.min[axis] + low * fit, low / size},
                                {rect.max[axis] - high * fit, 1 - high / size},
                                {rect.max[axis], 1}}};
  };
  if (const TextureRegion* region = RegionOf(sprite, sprite.size() * borderScale))
    Patch(*region, stops(0), stops(1), color);
}

void Painter::Triangles(const Mesh& mesh, const Sprite* sprite, const Rect& spread) {
  const auto strays = [&](int index) { return index < 0 || index >= std::ssize(mesh.vertices); };
  if (mesh.indices.empty() || std::ranges::any_of(mesh.indices, strays)) return;
  const TextureRegion* found = sprite ? RegionOf(*sprite, spread.size(), spread) : &PlainRegion();
  if (!found) return;
  const TextureRegion& region = *found;
  const std::optional<std::array<Rect, 2>> hides = TurnedMiddle(mesh, region);
  // In a command of its own, so that the renderer may draw it without what lies beneath it.
  if (hides) startsCommand_ = true;
  const int first = static_cast<int>(list_.vertices.size());
  for (const Mesh::Vertex& v : mesh.vertices)
    AddVertex(v.position, v.color, region, glm::clamp(v.uv, 0.0f, 1.0f));
  AddTriangles(region.texture, first, mesh.indices);
  if (hides && (!list_.turned || list_.turned->Hidden() < DrawList::Turned{0, *hides}.Hidden()))
    list_.turned = DrawList::Turned{.command = list_.commands.size() - 1, .pixels = *hides};
}

std::optional<std::array<Rect, 2>> Painter::TurnedMiddle(const Mesh& mesh,
                                                         const TextureRegion& region) const {
  const Transform& t = placement_.toPixels;
  if (region.opaque.empty() || layers_ > 0 || inSheet_ || (t.x.y == 0 && t.y.x == 0) ||
      !std::ranges::all_of(mesh.vertices, [&](const Mesh::Vertex& v) { return LetsNothingThrough(v.color); }))
    return std::nullopt;
  const std::optional<std::pair<Rect, Rect>> quad = UprightQuad(mesh);
  if (!quad) return std::nullopt;
  const auto& [local, uvs] = *quad;
  // Filtering reaches half a texel beyond where it samples, and the driver places it to a 256th of a pixel.
  // The texels' rows run down, and the sprite's coordinates up.
  const auto hidden = [&](const Rect& texels) {
    const Rect opaqueUv =
        uvs.Intersection({{(texels.min.x + 1) / region.size.x, 1 - (texels.max.y - 1) / region.size.y},
                          {(texels.max.x - 1) / region.size.x, 1 - (texels.min.y + 1) / region.size.y}});
    if (texels.empty() || opaqueUv.empty()) return Rect{};
    const auto place = [&](Vec2 uv) {
      return t.Point(local.min + (uv - uvs.min) / uvs.size() * local.size());
    };
    const std::optional<Rect> box =
        UprightWithin({place(opaqueUv.min), place({opaqueUv.max.x, opaqueUv.min.y}), place(opaqueUv.max),
                       place({opaqueUv.min.x, opaqueUv.max.y})});
    return box ? PixelsWithin(*box, /*surely=*/true).Intersection(placement_.clip) : Rect{};
  };
  const Rect middle = hidden(region.opaque);
  if (Area(middle) < kLeastTurnedMiddle) return std::nullopt;
  const Rect beside = hidden(region.opaqueBeside);
  if (Area(beside) - Area(beside.Intersection(middle)) < kLeastTurnedMiddle)
    return std::array{middle, Rect{}};
  return std::array{middle, beside};
}

void Painter::Glyph(const Font& font, uint32_t glyph, Vec2 pen, float size, float outline, Color color) {
  const int pixels = Round(std::min(size * scale_, kLargestGlyph));
  if (pixels < 2) return;
  const float density = float(pixels) / size;
  const int outlineQuarters = Round(outline * density * 4);
  const TextureCache::Key key{Source::Glyph, font.id() << 32 | glyph,
                              uint64_t(pixels) << 32 | uint32_t(outlineQuarters)};
  const TextureRegion* region = textures_.Find(key);
  if (!region) {
    Font::Raster raster = font.Rasterize(glyph, pixels, float(outlineQuarters) / 4);
    region = &textures_.Insert(key, std::move(raster.picture), raster.offset);
  }
  NoteUsed(key);
  if (region->size.x == 0) return;

  // Upright text is sharpest with its baseline on a pixel row, and its texels on pixels.
  const Transform& t = placement_.toPixels;
  const bool upright = t.x.y == 0 && t.y.x == 0 && std::abs(std::abs(t.x.x) - std::abs(t.y.y)) < 1e-4f;
  const float texel = upright && size * scale_ < kLargestGlyph ? 1 / scale_ : 1 / density;
  if (upright) pen.y += (std::round(t.Point(pen).y) - t.Point(pen).y) / t.y.y;
  const Vec2 corner = pen + region->offset * texel, extent = region->size * texel;
  Patch(*region, {{{corner.x, 0}, {corner.x + extent.x, 1}}}, {{{corner.y - extent.y, 0}, {corner.y, 1}}},
        color);
}

std::optional<PixelSize> Painter::OnWholePixels(const std::optional<Rect>& spread, Vec2 drawn) const {
  const Transform& t = placement_.toPixels;
  if (!spread || t.x.y != 0 || t.y.x != 0) return std::nullopt;
  const Rect area = t.Bounds(*spread);
  const auto near = [](Vec2 a, Vec2 b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec2(1e-3f))); };
  const bool whole = near(area.min, glm::round(area.min)) && near(area.max, glm::round(area.max));
  if (!whole || !near(area.size(), drawn)) return std::nullopt;
  return PixelSize(glm::round(area.size()));
}

uint64_t Painter::PlaceOf(const std::optional<Rect>& spread, Vec2 drawn) const {
  const Transform& t = placement_.toPixels;
  uint64_t place = 0;
  const Rect within = spread.value_or(Rect{});
  for (const float at : {t.x.x, t.x.y, t.y.x, t.y.y, t.origin.x, t.origin.y, drawn.x, drawn.y, within.min.x,
                         within.min.y, within.max.x, within.max.y})
    place = Mixed(place, std::bit_cast<uint32_t>(at));
  return place;
}

const TextureRegion* Painter::RegionOf(const Sprite& sprite, Vec2 span, const std::optional<Rect>& spread) {
  // A large picture ignores its object's scale: a zoom would have it decoded again and again.
  const bool large = std::max(sprite.size().x, sprite.size().y) > 2 * TextureCache::kLargestShared;
  const Vec2 drawn = glm::abs(span) * (large ? pixelsPerUnit_ : scale_);
  const Vec2 texelsPerPixel = sprite.size() / glm::max(drawn, 1.0f);
  const int level = std::min(
      4, static_cast<int>(std::log2(std::max(1.0f, std::min(texelsPerPixel.x, texelsPerPixel.y) * 1.05f))));
  // A large picture drawn smaller than its level, upright on whole pixels, is kept at the size it is drawn
  // at: sampled once where the driver would sample the level in every frame, it draws the same pixels,
  // and the driver keeps fewer. Elsewhere, and while it moves between pixels, it is drawn from its level.
  PixelSize size = LevelSize(sprite, level);
  const std::optional<PixelSize> onPixels = OnWholePixels(spread, drawn);
  if (large && onPixels) size = glm::min(size, glm::max(*onPixels, PixelSize(1)));
  // At rest on whole pixels, it is held in blocks where the renderer takes them, in a quarter of the memory
  // or less: its frames sample it once, and then only where something over it changes. Between pixels it
  // moves, or may, as the carousel's cards do, whose every frame samples them, and the driver samples a
  // block's texel at some four times the cost of a plain one: it is held in blocks only once it has lain
  // where it is for a while (`TextureCache::Rests`). One that starts to move is decoded again in texels, as
  // one drawn at another size is, and its blocks stand in meanwhile.
  // Packing takes some 50 ns a texel on the thread that decodes: the start page's splash, the size of the
  // window, would come some 25 ms later for a moment's showing, and it goes ten seconds after.
  constexpr int kMostPacked = 1 << 18;
  const bool packable = large && size.x * size.y <= kMostPacked && textures_.takesBlocks();
  const bool packed = packable && (onPixels || textures_.Rests(sprite.id(), PlaceOf(spread, drawn)));
  const TextureCache::Key key{
      Source::Sprite, sprite.id(),
      uint64_t(level) | uint64_t(size.x) << 8 | uint64_t(size.y) << 32 | uint64_t(packed) << 63};
  if (const TextureRegion* known = textures_.Find(key)) {
    NoteUsed(key);
    return known;
  }
  // Where its blocks are held, they stand in while it is decoded on the other thread: a frame that decoded
  // it would take some milliseconds more, as the first of a page turn after a rest would.
  TextureCache::Key inBlocks = key;
  inBlocks.variant |= uint64_t(1) << 63;
  const bool elsewhere = packed || (packable && textures_.FindStored(inBlocks));
  if (std::optional<DecodedPicture> decoded = Decoded(sprite, level, size, packed, elsewhere)) {
    NoteUsed(key);
    return &textures_.Insert(key, std::move(decoded->picture), Vec2(0), std::move(decoded->blocks));
  }
  Unsettle();
  const TextureRegion* stored = textures_.FindStored(key);
  return stored ? stored : textures_.FindStandIn(key);
}

const TextureRegion& Painter::RegionOfShape(int radius, int ringQuarters, int blur) {
  const TextureCache::Key key{Source::Shape, uint64_t(radius) + 1,
                              uint64_t(ringQuarters) << 32 | uint32_t(blur)};
  const TextureRegion* known = textures_.Find(key);
  NoteUsed(key);
  return known ? *known : textures_.Insert(key, ShapeTile(radius, float(ringQuarters) / 4, blur));
}

const TextureRegion& Painter::PlainRegion() {
  const TextureCache::Key key{Source::Shape, 0, 0};
  const TextureRegion* known = textures_.Find(key);
  NoteUsed(key);
  return known ? *known : textures_.Insert(key, Picture({2, 2}, {255, 255, 255, 255}));
}

void Painter::Patch(const TextureRegion& region, std::span<const Stop> columns, std::span<const Stop> rows,
                    Color color, bool hollow) {
  // A line of vertices through each stop, and another where the quads after it take other texels: for each
  // stop, the line that the quads before it end on and the one that those after it begin on.
  struct Lines {
    std::array<Stop, 12> at;
    std::array<int, 6> before, after;
    int count = 0;
  };
  const auto through = [](std::span<const Stop> stops) {
    Lines lines;
    for (size_t i = 0; i < stops.size(); ++i) {
      lines.before[i] = lines.count;
      lines.at[size_t(lines.count++)] = stops[i];
      if (stops[i].onward) lines.at[size_t(lines.count++)] = {stops[i].position, *stops[i].onward};
      lines.after[i] = lines.count - 1;
    }
    return lines;
  };
  const Lines across = through(columns), down = through(rows);
  const int first = static_cast<int>(list_.vertices.size());
  for (const Stop& row : std::span(down.at).first(size_t(down.count))) {
    for (const Stop& column : std::span(across.at).first(size_t(across.count)))
      AddVertex({column.position, row.position}, color, region, {column.uv, row.uv});
  }
  const int stride = across.count;
  const int cellsX = static_cast<int>(columns.size()) - 1, cellsY = static_cast<int>(rows.size()) - 1;
  const auto inner = [](int cell, int cells) { return cell > 0 && cell + 1 < cells; };
  const auto corner = [](int cell, int cells) { return cell == 1 || cell + 2 == cells; };
  std::array<int, 25 * 6> indices;
  int* next = indices.data();
  for (int y = 0; y < cellsY; ++y) {
    for (int x = 0; x < cellsX; ++x) {
      if (hollow && inner(x, cellsX) && inner(y, cellsY) && !(corner(x, cellsX) && corner(y, cellsY)))
        continue;
      const int top = down.after[size_t(y)] * stride, bottom = down.before[size_t(y) + 1] * stride;
      const int left = across.after[size_t(x)], right = across.before[size_t(x) + 1];
      next = std::ranges::copy(std::array{top + left, top + right, bottom + left, top + right, bottom + right,
                                          bottom + left},
                               next)
                 .out;
    }
  }
  AddTriangles(region.texture, first, {indices.data(), next});
}

void Painter::AddVertex(Vec2 position, Color color, const TextureRegion& region, Vec2 uv) {
  color = color * placement_.tint;
  if (placement_.vertexTint && !bounds().empty()) {
    color = color * placement_.vertexTint->TintAt((position - bounds().min) / bounds().size());
  }
  const float a = Clamp01(color.a);
  const Vec2 within = region.uvSize * Vec2(uv.x, 1 - uv.y);
  list_.vertices.push_back({placement_.toPixels.Point(position),
                            {Byte(color.r * a), Byte(color.g * a), Byte(color.b * a), Byte(a)},
                            region.uvTopLeft + within});
  // Its look takes the texels it reaches by what they are and not where they lie, so that what moves to
  // another page still looks the same.
  Look(Bits(within));
  Look(region.content);
}

DrawList::Command& Painter::CommandFor(int texture, const Rect& clip) {
  using Command = DrawList::Command;
  const Command* last = list_.commands.empty() ? nullptr : &list_.commands.back();
  // Whatever begins a command, what comes after may join it: a walk and a part painted again as it was,
  // after a command that it joins or one that it does not, leave the same commands.
  const bool starts = std::exchange(startsCommand_, false);
  if (!last || last->kind != Command::Kind::Triangles || last->texture != texture || last->clip != clip ||
      starts) {
    list_.commands.push_back(
        {Command::Kind::Triangles, clip, texture, static_cast<int>(list_.indices.size())});
  }
  return list_.commands.back();
}

void Painter::AddTriangles(int texture, int firstVertex, std::span<const int> indices) {
  const bool startsCommand = startsCommand_;
  DrawList::Command& command = CommandFor(texture, placement_.clip);
  command.indexCount += static_cast<int>(indices.size());
  Rect bounds{Vec2(INFINITY), Vec2(-INFINITY)};
  for (const int index : indices) {
    list_.indices.push_back(firstVertex + index);
    const Vec2 position = list_.vertices[firstVertex + index].position;
    bounds = {glm::min(bounds.min, position), glm::max(bounds.max, position)};
    Look(static_cast<uint64_t>(firstVertex + index - pieceFirstVertex_));
  }
  command.bounds = {glm::min(command.bounds.min, bounds.min), glm::max(command.bounds.max, bounds.max)};
  const auto vertices = std::span(list_.vertices).subspan(static_cast<size_t>(firstVertex));
  if (record_ && vertices.size() > size_t{std::numeric_limits<uint16_t>::max()} + 1) {
    Unsettle();
  } else if (record_) {
    record_->triangles.push_back(
        {texture, placement_.clip, startsCommand, static_cast<uint32_t>(record_->vertices.size()),
         static_cast<uint32_t>(vertices.size()), static_cast<uint32_t>(record_->indices.size()),
         static_cast<uint32_t>(indices.size()), bounds});
    record_->vertices.insert(record_->vertices.end(), vertices.begin(), vertices.end());
    const size_t at = record_->indices.size();
    record_->indices.resize(at + indices.size());
    std::ranges::transform(indices, record_->indices.begin() + ptrdiff_t(at),
                           [](int index) { return static_cast<uint16_t>(index); });
    Note(PaintedSteps::Kind::Triangles, record_->triangles.size() - 1);
  }
  // A pixel is painted where a triangle covers its centre: the margin keeps rounding out of the question.
  pieceBounds_ = pieceBounds_.Union(bounds.Grown(1).Intersection(placement_.clip));
  for (const float edge :
       {placement_.clip.min.x, placement_.clip.min.y, placement_.clip.max.x, placement_.clip.max.y})
    look_ = Mixed(look_, std::bit_cast<uint32_t>(edge));
  ClipOnSheet(placement_.clip, bounds.Grown(1));
}

void Painter::LookAt(Vec2 position) {
  look_ = Mixed(look_, Bits(position));
  // In the driver's 256ths of a pixel, where it places the edges: a whole-pixel move leaves them as they lie.
  const glm::ivec2 on(glm::round((position - sheetOrigin_) * 256.0f));
  LookOnSheet(uint64_t(uint32_t(on.x)) << 32 | uint32_t(on.y));
}

void Painter::ClipOnSheet(const Rect& clip, const Rect& paints) {
  if (!inSheet_) return;
  // Where the sheet lies on the frame, the clip that it lies in cuts off nothing of what it shows.
  constexpr float kFar = 1e6f;
  Rect opened = clip.Moved(-sheetOrigin_);
  for (int axis = 0; axis < 2; ++axis) {
    if (clip.min[axis] == sheetClip_.min[axis]) opened.min[axis] = -kFar;
    if (clip.max[axis] == sheetClip_.max[axis]) opened.max[axis] = kFar;
  }
  for (const float edge : {opened.min.x, opened.min.y, opened.max.x, opened.max.y})
    LookOnSheet(std::bit_cast<uint32_t>(edge));
  sheetReach_ = sheetReach_.Union(paints.Moved(-sheetOrigin_).Intersection(opened));
}

bool Painter::BeginSheet(Vec2 origin, const Rect& clip) {
  if (list_.sheet || layers_ > 0) return false;
  list_.sheet = DrawList::Sheet{
      .first = list_.commands.size(), .end = list_.commands.size(), .origin = origin, .clip = clip};
  inSheet_ = true;
  sheetOrigin_ = origin;
  sheetClip_ = clip;
  startsCommand_ = true;
  // Its pieces are taken as they are painted: it is not painted again from the steps of the frame before.
  Unsettle();
  return true;
}

void Painter::EndSheet() {
  inSheet_ = false;
  // A box that hid all within it cleared the list, and the sheet's start with it.
  if (!list_.sheet) return;
  list_.sheet->end = list_.commands.size();
  startsCommand_ = true;
  if (list_.sheet->first == list_.sheet->end) list_.sheet.reset();
}

void Painter::FindOnce(const TextureCache::Key& key) {
  const auto found = std::span(found_).first(std::min(foundCount_, found_.size()));
  if (std::ranges::find(found, key) != found.end()) return;
  textures_.Find(key);
  found_[foundCount_++ % found_.size()] = key;
}

void Painter::Repeat(const PaintedSteps& steps, size_t first, size_t last) {
  using Kind = PaintedSteps::Kind;
  for (const PaintedSteps::Step& step : std::span(steps.steps).subspan(first, last - first)) {
    switch (step.kind) {
      case Kind::Triangles: {
        const PaintedSteps::Triangles& added = steps.triangles[step.at];
        const auto vertices = std::span(steps.vertices).subspan(added.firstVertex, added.vertexCount);
        const auto indices = std::span(steps.indices).subspan(added.firstIndex, added.indexCount);
        const int firstVertex = static_cast<int>(list_.vertices.size());
        list_.vertices.insert(list_.vertices.end(), vertices.begin(), vertices.end());
        startsCommand_ = added.startsCommand;
        DrawList::Command& command = CommandFor(added.texture, added.clip);
        command.indexCount += static_cast<int>(indices.size());
        // Sized once and filled in one pass: a push of each index reads the vector's end back after every
        // store, which took some two fifths of a repeat's own instructions.
        const size_t at = list_.indices.size();
        list_.indices.resize(at + indices.size());
        std::ranges::transform(indices, list_.indices.begin() + ptrdiff_t(at),
                               [firstVertex](uint16_t index) { return firstVertex + index; });
        command.bounds = {glm::min(command.bounds.min, added.bounds.min),
                          glm::max(command.bounds.max, added.bounds.max)};
        if (record_) {
          PaintedSteps::Triangles& noted = record_->triangles.emplace_back(added);
          noted.firstVertex = static_cast<uint32_t>(record_->vertices.size());
          noted.firstIndex = static_cast<uint32_t>(record_->indices.size());
          record_->vertices.insert(record_->vertices.end(), vertices.begin(), vertices.end());
          record_->indices.insert(record_->indices.end(), indices.begin(), indices.end());
          Note(Kind::Triangles, record_->triangles.size() - 1);
        }
        break;
      }
      case Kind::PushLayer:
        ++layers_;
        list_.commands.push_back({DrawList::Command::Kind::PushLayer, steps.layers[step.at]});
        NoteLayer(Kind::PushLayer, steps.layers[step.at]);
        break;
      case Kind::PopMasked:
        layers_ -= 2;
        list_.commands.push_back({DrawList::Command::Kind::PopMasked, steps.layers[step.at]});
        NoteLayer(Kind::PopMasked, steps.layers[step.at]);
        break;
      case Kind::Cover: {
        const PaintedSteps::Cover& cover = steps.covers[step.at];
        list_.covers.push_back({list_.commands.size() - 1, cover.pixels, cover.color,
                                static_cast<int>(list_.indices.size()) - cover.indices});
        if (record_) {
          record_->covers.push_back(cover);
          Note(Kind::Cover, record_->covers.size() - 1);
        }
        break;
      }
      case Kind::Piece:
        list_.pieces.push_back(steps.pieces[step.at]);
        if (record_) {
          record_->pieces.push_back(steps.pieces[step.at]);
          Note(Kind::Piece, record_->pieces.size() - 1);
        }
        break;
      case Kind::Used:
        FindOnce(steps.used[step.at]);
        NoteUsed(steps.used[step.at]);
        break;
    }
  }
}

void PaintedSteps::ReturnRoom(const PaintedSteps& as) {
  IdleMemory::ReturnRoom(steps, as.steps.size()), IdleMemory::ReturnRoom(triangles, as.triangles.size());
  IdleMemory::ReturnRoom(vertices, as.vertices.size()), IdleMemory::ReturnRoom(indices, as.indices.size());
  IdleMemory::ReturnRoom(layers, as.layers.size()), IdleMemory::ReturnRoom(covers, as.covers.size());
  IdleMemory::ReturnRoom(pieces, as.pieces.size()), IdleMemory::ReturnRoom(used, as.used.size());
}

}  // namespace engine
