// What a graphic paints with. It takes local coordinates and adds triangles to the frame's draw list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture_cache.h"

namespace engine {

class Font;

/// Triangles of a custom graphic. Texture coordinates run from (0, 0), the sprite's lower left, to (1, 1).
struct Mesh {
  struct Vertex {
    Vec2 position{0};
    Color color;
    Vec2 uv{0};
  };

  /// Returns the new vertex's index.
  int AddVertex(Vec2 position, Color color, Vec2 uv = Vec2(0)) {
    vertices.push_back({position, color, uv});
    return static_cast<int>(vertices.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

  std::vector<Vertex> vertices;
  std::vector<int> indices;
};

/// Recolours the vertices of the graphic on the same object.
class VertexTint {
 public:
  /// `at` runs from (0, 0), the lower left of the object's rectangle, to (1, 1).
  virtual Color TintAt(Vec2 at) const = 0;

 protected:
  ~VertexTint() = default;
};

/// A rectangle with round corners. It is drawn for the window's resolution, so it is sharp at any size.
struct BoxShape {
  float radius = 0;
  float ring = 0;  ///< When positive, only a rim of this width is drawn.
  float blur = 0;  ///< How far its edge fades to either side.
};

/// What a frame's walk painted, step by step as the painter took them, so that the next frame may paint a
/// part of it again as it was without walking that part: its triangles in window pixels, layers, covers,
/// pieces and the texture regions that it used.
struct PaintedSteps {
  enum class Kind : uint8_t { Triangles, PushLayer, PopMasked, Cover, Piece, Used };
  struct Step {
    Kind kind;
    uint32_t at;  ///< Into the list of its kind.
  };
  struct Triangles {
    int texture;
    Rect clip;
    bool startsCommand;                                         ///< As the painter's was when it added them.
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;  ///< Indices count from the first vertex.
    Rect bounds;
  };
  struct Cover {
    Rect pixels;
    std::optional<Pixel> color;
    int indices;  ///< How many of the indices of the command before it are its own.
  };

  void Clear() {
    steps.clear(), triangles.clear(), vertices.clear(), indices.clear(), layers.clear(), covers.clear();
    pieces.clear(), used.clear();
  }
  /// Gives back the pages of its vectors' room beyond what `as` holds (`IdleMemory::ReturnRoom`).
  void ReturnRoom(const PaintedSteps& as);

  std::vector<Step> steps;
  std::vector<Triangles> triangles;
  std::vector<DrawList::Vertex> vertices;
  /// Each counts from the first vertex of its triangles, which are one graphic's: a few dozen to a few
  /// hundred, so that they take half the room of the list's own. A graphic of more vertices than they
  /// count is not noted, and is walked again.
  std::vector<uint16_t> indices;
  std::vector<Rect> layers;
  std::vector<Cover> covers;
  std::vector<DrawList::Piece> pieces;
  std::vector<TextureCache::Key> used;
};

class Painter {
 public:
  /// How the graphic about to be painted lies on the window.
  struct Placement {
    Transform toPixels;
    Rect bounds;
    Rect clip;
    Color tint;
    const VertexTint* vertexTint = nullptr;
    /// What an effect adds to the scale for a moment. Glyphs, corners and pictures are rasterized without
    /// it and stretched, so that a popping popup does not leave a raster of every size it passed through.
    float effectScale = 1;
    bool operator==(const Placement&) const = default;
  };

  Painter(DrawList& list, TextureCache& textures, Rect frame, float pixelsPerUnit)
      : list_(list), textures_(textures), frame_(frame), pixelsPerUnit_(pixelsPerUnit) {}

  void Place(const Placement& placement);
  const Rect& bounds() const { return placement_.bounds; }
  /// Window pixels to a local unit, without the scale that an effect adds.
  float scale() const { return scale_; }

  void Box(const Rect& rect, BoxShape shape, Color color);
  /// Stretches all but the sprite's border, which is drawn `borderScale` times its size.
  void Sliced(const Sprite& sprite, const Rect& rect, float borderScale, Color color);
  /// `spread` is the local rectangle that the whole sprite would cover. Without a sprite, plain colour.
  void Triangles(const Mesh& mesh, const Sprite* sprite, const Rect& spread);
  void Triangles(const Mesh& mesh, const SpritePtr& sprite = nullptr) {
    Triangles(mesh, sprite.get(), bounds());
  }
  void Glyph(const Font& font, uint32_t glyph, Vec2 pen, float size, float outline, Color color);

  void PushLayer(const Rect& clip);
  void PopMasked(const Rect& clip);

  /// How many boxes have hidden the whole frame, and with it all that was painted before them.
  int hidings() const { return hidings_; }
  /// How many times the painter painted what it may not paint alike in the next frame, or a graphic
  /// failed: a picture yet to be decoded, or a veil, which holds a hash of all that lies beneath it. What
  /// was painted then must be painted again in the next frame.
  int unsettled() const { return unsettled_; }
  void Unsettle() { ++unsettled_; }

  /// What the painter carries from one graphic to the next, which may change how the next paints.
  struct Carried {
    int layers;
    bool startsCommand;
    bool operator==(const Carried&) const = default;
  };
  Carried carried() const { return {layers_, startsCommand_}; }
  /// Every step from here on is noted in `steps` too.
  void Record(PaintedSteps& steps) { record_ = &steps; }
  /// Takes again the steps `first` to `last` of those noted in a frame before, which began with what
  /// is carried now, as the walk took them, and notes them in turn. The texture regions that they used
  /// count as drawn; they must not have moved since.
  void Repeat(const PaintedSteps& steps, size_t first, size_t last);

  /// What is painted from here to `EndPiece` is one piece of the frame, named by `key` (see `Damage`).
  void BeginPiece(uint64_t key);
  void EndPiece();

  /// What is painted from here to `EndSheet` moves as one, placed at `origin`, in whole window pixels, within
  /// `clip` (see `DrawList::Sheet`). Says whether it began: a frame has one sheet, outside any mask's layers.
  bool BeginSheet(Vec2 origin, const Rect& clip);
  void EndSheet();
  bool inSheet() const { return inSheet_; }

 private:
  /// One grid line of a patch: where it lies locally, and how far into the texture region (y up), for the
  /// quads before it and, where it differs, for those after it.
  struct Stop {
    float position, uv;
    std::optional<float> onward = std::nullopt;
  };

  /// Whether what is painted in `color`, placed as the graphic is, lets nothing beneath it through where
  /// its texels are opaque.
  bool LetsNothingThrough(Color color) const;
  /// Whether a plain box of `color`, placed as the graphic is, hides whatever lies beneath it.
  bool Covers(Color color) const;
  /// Notes that the piece hides all that lies beneath `area`, where that is more than it hides already.
  void Hides(const Rect& area);
  /// Of a picture turned on the window, drawn over one quad, the whole pixels that its opaque middle hides
  /// whole, and those that the opaque texels beside the middle hide (none where they add too little).
  /// Nothing where it is upright: what lies beneath an upright picture may decide which of a software
  /// driver's two ways of filling draws its pixels, and the two round apart. Nothing either where it hides
  /// too little to be worth drawing apart.
  std::optional<std::array<Rect, 2>> TurnedMiddle(const Mesh& mesh, const TextureRegion& region) const;
  bool HidesAll(const Rect& rect, Color color) const;
  /// For a plain box that hides the whole frame: clears all that was painted before it, and lays a box of
  /// one colour down as the ground. Says whether it did, which leaves the box no triangles of its own.
  bool LaysGround(Color color);
  /// A box without corners, ring or blur, in a command of its own where it covers or veils what lies
  /// beneath it.
  void PlainBox(const Rect& rect, Color color);
  /// Notes what a plain box that covers all beneath it hides, from the index of its first triangle on.
  void NoteCover(const Rect& rect, Color color, int firstIndex);
  /// A box with round corners, a ring or a blur, drawn from a tile of its corners stretched between them.
  void ShapedBox(const Rect& rect, BoxShape shape, Color color);
  /// Notes what a sharp, opaque, round-cornered box drawn through `columns` and `rows` hides: the bands
  /// between its corners. `corner` is how far its tile's corners reach, `texel` the size of one of its
  /// texels.
  void HidesBetweenCorners(const Rect& rect, const Rect& outer, float corner, float texel,
                           std::span<const Stop> columns, std::span<const Stop> rows);
  /// Whether a plain box, placed as the graphic is, lies upright over the whole frame, outside any layer,
  /// as the first that its piece paints.
  bool Veils(const Rect& rect) const;
  /// A hash of the pieces painted so far: what lies beneath whatever is painted next.
  uint64_t Beneath() const;
  /// Nothing while the picture has yet to be decoded: until then it paints nothing, and takes no pass of
  /// the driver over the pixels that it will cover. `spread` is where the whole sprite would lie, when it is
  /// drawn unsliced.
  const TextureRegion* RegionOf(const Sprite& sprite, Vec2 span, const std::optional<Rect>& spread = {});
  /// The size of `spread` in pixels, when it lies upright on whole pixels and covers `drawn` of them.
  std::optional<PixelSize> OnWholePixels(const std::optional<Rect>& spread, Vec2 drawn) const;
  /// A hash of where a picture covering `spread` and `drawn` pixels lies on the window.
  uint64_t PlaceOf(const std::optional<Rect>& spread, Vec2 drawn) const;
  const TextureRegion& RegionOfShape(int radius, int ringQuarters, int blur);
  const TextureRegion& PlainRegion();
  /// A grid of quads through the stops. A `hollow` one, of six stops each way, leaves out the quads within
  /// the second stop from each side but for the four at those stops' corners.
  void Patch(const TextureRegion& region, std::span<const Stop> columns, std::span<const Stop> rows,
             Color color, bool hollow = false);
  void AddVertex(Vec2 position, Color color, const TextureRegion& region, Vec2 uv);
  void AddTriangles(int texture, int firstVertex, std::span<const int> indices);
  /// The command that triangles of `texture` within `clip` join: the last one, where they may.
  DrawList::Command& CommandFor(int texture, const Rect& clip);
  /// Counts a region as drawn in this frame. A board's cells use the same few regions in turn, and a region
  /// found once in a frame need not be found again in it.
  void FindOnce(const TextureCache::Key& key);
  void Note(PaintedSteps::Kind kind, size_t at) {
    record_->steps.push_back({kind, static_cast<uint32_t>(at)});
  }
  void NoteUsed(const TextureCache::Key& key) {
    if (!record_) return;
    record_->used.push_back(key);
    Note(PaintedSteps::Kind::Used, record_->used.size() - 1);
  }
  void NoteLayer(PaintedSteps::Kind kind, const Rect& clip) {
    if (!record_) return;
    record_->layers.push_back(clip);
    Note(kind, record_->layers.size() - 1);
  }
  static uint64_t Mixed(uint64_t hash, uint64_t word) {
    return (hash ^ word) * 0x9E3779B97F4A7C15 + 0x632BE59BD9B4E019;
  }
  void Look(uint64_t word) {
    look_ = Mixed(look_, word);
    LookOnSheet(word);
  }
  /// Adds to the look of the piece as it lies on the sheet being painted, if any (`DrawList::Sheet`).
  void LookOnSheet(uint64_t word) {
    if (inSheet_) sheetLook_ = Mixed(sheetLook_, word);
  }
  /// Adds a place to the look, and to the sheet's as it lies on the sheet.
  void LookAt(Vec2 position);
  /// Adds a clip to the piece's look on the sheet, and what it may paint within it to its reach there:
  /// as the clip lies on the sheet, but for the edges of the clip that the sheet lies in, which leave out
  /// nothing of what the sheet shows wherever it lies.
  void ClipOnSheet(const Rect& clip, const Rect& paints);

  DrawList& list_;
  TextureCache& textures_;
  const Rect frame_;
  const float pixelsPerUnit_;
  int layers_ = 0;
  int hidings_ = 0;
  int unsettled_ = 0;
  PaintedSteps* record_ = nullptr;
  bool startsCommand_ = false;  ///< Whether the next triangles begin a command of their own.
  Placement placement_;
  float scale_ = 1;
  DrawList::Piece piece_;
  uint64_t look_ = 0;
  bool inSheet_ = false;
  Vec2 sheetOrigin_{0};
  Rect sheetClip_;
  /// The piece's look and reach as it lies on the sheet.
  uint64_t sheetLook_ = 0;
  Rect sheetReach_;
  Rect pieceBounds_;
  size_t pieceFirstVertex_ = 0;
  /// The regions that `Repeat` found last in this frame, the oldest overwritten first: only the first
  /// `foundCount_` of them were found, since an unset key may match a real one.
  std::array<TextureCache::Key, 8> found_{};
  size_t foundCount_ = 0;
};

}  // namespace engine
