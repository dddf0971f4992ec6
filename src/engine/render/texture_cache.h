// Decides which pixels lie in which texture. Small pictures and glyphs share pages, so that they draw
// together.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/assets/picture.h"
#include "engine/assets/picture_blocks.h"

namespace engine {

struct TextureRegion {
  int texture = 0;
  Vec2 uvTopLeft{0}, uvSize{0};
  Vec2 size{0};    ///< In texels.
  Vec2 offset{0};  ///< For a glyph: from the pen to its upper left corner, y up.
  /// Which pixels it holds. A region made again on another page, when a page is emptied, keeps it.
  uint64_t content = 0;
  /// For a large picture: a rectangle of its texels, from its upper left, that are all opaque; empty where
  /// none are known.
  Rect opaque;
  /// And another beside it that holds the most opaque texels outside it, as the wide part of an arch below
  /// its round top, where the first is its narrow middle; empty where there is none.
  Rect opaqueBeside;
};

/// What the renderer has yet to do to its textures, in order.
struct TextureChange {
  /// `Packed` makes a texture whole from `blocks`, where no `Create` came before.
  enum class Kind : uint8_t { Create, Write, Packed, Release };
  Kind kind;
  int texture;
  PixelSize place{0};  ///< The size to create, or the corner to write at.
  Picture pixels;
  PictureBlocks blocks;
};

class TextureCache {
 public:
  enum class Source : uint8_t { Sprite, Glyph, Shape };
  struct Key {
    Source source;
    uint64_t id;
    uint64_t variant;
    bool operator==(const Key&) const = default;
  };

  /// Pictures up to this size share a page.
  static constexpr int kLargestShared = 256;
  /// A page is held in full by the driver however little of it is used, so pages are kept small: four
  /// times as many 512-texel pages hold what three large ones did, while a screen's glyphs still fit on one.
  /// A page is this wide, and as high but for half a page made for a settled screen that draws little.
  static constexpr int kPageSide = 512;

  /// Nothing for an unknown key, nor for one on a page being emptied when this frame has room to move it:
  /// the caller then makes the pixels again and inserts them.
  const TextureRegion* Find(const Key& key);
  /// The region wherever it is: for pixels that could not be made again in this frame.
  const TextureRegion* FindStored(const Key& key) const;
  /// The same large picture at the size it was last drawn at, if it is kept at another: for a frame that
  /// draws it at a size still on its way.
  const TextureRegion* FindStandIn(const Key& key) const;
  /// `picture` has premultiplied alpha. Regions stay valid until the next `Trim`. A large picture given
  /// `blocks` too is held in them: its own texels only tell where it is opaque.
  const TextureRegion& Insert(const Key& key, Picture picture, Vec2 offset = Vec2(0),
                              PictureBlocks blocks = {});
  /// Whether the renderer holds large pictures in blocks as they are, where they are given so.
  bool takesBlocks() const { return takesBlocks_; }
  void SetTakesBlocks(bool takes) { takesBlocks_ = takes; }
  /// Notes that the large picture `id` is drawn in this frame where `place` says (a hash of where it lies
  /// on the window), and says whether it has lain there for a while. A still screen draws no frames: once
  /// that while is up, the next `Trim` counts a region change, so that the frame it brings paints the
  /// picture again in place of repeating the steps of the frame before.
  bool Rests(uint64_t id, uint64_t place);
  /// Between frames: lets go of what exceeds the memory budget, of large pictures not drawn for a while,
  /// and of pages mostly holding what is no longer drawn, once what is drawn has moved off them. `now` is in
  /// seconds.
  void Trim(double now);
  /// When a `Trim` would next let go of a large picture, move what is drawn to fewer pages, go on moving
  /// it, or find a picture drawn in the last frame come to rest, in seconds; infinity when it would not. A
  /// still screen draws no frames, and would keep what earlier screens left until something moved.
  double NextTrim() const;
  /// Counts what moved or let go of a region found before. While it stays and nothing is moving, every
  /// region found is where it was.
  uint64_t regionChanges() const { return regionChanges_; }
  /// Whether what is drawn is moving to fresh pages, so that `Find` may send a region to be made again.
  bool moving() const { return !retiring_.empty(); }
  std::vector<TextureChange> TakeChanges() { return std::exchange(changes_, {}); }
  const std::vector<TextureChange>& Changes() const { return changes_; }

 private:
  struct KeyHash {
    size_t operator()(const Key& key) const {
      return (key.id * 0x9E3779B97F4A7C15 + key.variant) * 31 + static_cast<size_t>(key.source);
    }
  };
  struct Entry {
    TextureRegion region;
    bool shared;
    uint64_t lastUse;
    double drawnAt;  ///< In seconds.
  };
  using Entries = std::unordered_map<Key, Entry, KeyHash>;
  /// The lowest edge of what is placed on a page, from left to right: a picture goes where it sits highest.
  struct Span {
    int x, bottom, width;
  };
  struct Page {
    int texture;
    int height;  ///< In texels; every page is `kPageSide` wide.
    std::vector<Span> skyline;
  };

  static std::optional<PixelSize> Place(Page& page, PixelSize size);
  int CreateTexture(PixelSize size);
  void ReleasePages();
  bool Retiring(int texture) const {
    return std::ranges::find(retiring_, texture, &Page::texture) != retiring_.end();
  }
  /// The texels that what the last frame drew takes on each page.
  std::unordered_map<int, double> DrawnTexels() const;
  static size_t PagesNeeded(const std::unordered_map<int, double>& drawn);
  /// Whether what is drawn would fit on fewer pages, or on half a page, once the screen has settled.
  bool PagesWasted() const;
  /// Whether what is drawn takes so little of half a page that it would rather move onto a fresh half page
  /// than stay on a whole one, which the screen leaves mostly its own.
  bool WantsHalfPage(const std::unordered_map<int, double>& drawn) const;
  /// Keeps the pages that hold most of what is drawn, as many as it needs, and retires the rest, or all
  /// where what is drawn on the rest would not fit on those kept.
  void RetireSparsePages();
  void FinishMove();
  void ReleaseUnshared(const Key& key);
  /// The ids of the large pictures that the last frame drew.
  std::unordered_set<uint64_t> DrawnPictures() const;
  /// When a large picture not drawn in the last frame goes: sooner when the last frame drew it at another
  /// size. Never for one drawn then, nor for what shares a page.
  double Unneeded(const Key& key, const Entry& entry,
                  const std::unordered_set<uint64_t>& drawnPictures) const;

  /// Where a large picture that may come to rest was last drawn, and since when.
  struct Still {
    uint64_t place;
    double since;
    uint64_t askedAt;   ///< The frame.
    bool told = false;  ///< Whether a `Trim` has counted the change that its rest brings.
  };
  /// When the rest of the picture drawn in the last frame is up and has yet to be told.
  double RestDue(uint64_t id, const Still& still, const std::unordered_set<uint64_t>& drawnPictures) const;

  Entries entries_;
  std::unordered_map<uint64_t, Still> still_;
  /// The keys of the entries that have a texture of their own, which are few: what goes unseen goes.
  std::vector<Key> unshared_;
  std::vector<Page> pages_;
  std::vector<Page> retiring_;  ///< Pages whose drawn pictures are moving to `pages_`.
  std::vector<TextureChange> changes_;
  /// What the keys that `Find` has sent to be made again on fresh pages in this frame held.
  std::unordered_map<Key, uint64_t, KeyHash> moving_;
  uint64_t nextContent_ = 1;
  uint64_t regionChanges_ = 0;
  int nextTexture_ = 1;
  uint64_t frame_ = 0;
  double unsharedTexels_ = 0;
  double now_ = 0;
  double lastSharedInsert_ = 0;
  uint64_t moveStart_ = 0;
  bool takesBlocks_ = false;
  bool moved_ = false;           ///< Since anything new came.
  bool ontoKept_ = false;        ///< The last move went onto pages kept, not fresh ones.
  bool spillOver_ = false;       ///< It left what is drawn on more pages than it needs.
  int freshHeight_ = kPageSide;  ///< Of the next page made.
  bool halfMove_ = false;        ///< The move under way began half a page.
  /// What moved onto such a page once did not fit: until something new comes, fresh pages are whole.
  bool halfSpilled_ = false;
  int movedTexels_ = 0;  ///< In this frame.
  /// What was drawn, in texels, when it stayed on the pages it was on, since moving all of it would have
  /// spared too little.
  double stayedWith_ = -1;
};

}  // namespace engine
