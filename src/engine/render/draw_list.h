// One frame, ready for the renderer: triangles in window pixels (y down), with premultiplied colours; and the
// whole pixels that a rectangle covers, or leaves of another.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/assets/picture.h"

namespace engine {

/// Around a frame narrower or wider than the window, and beneath one that has no ground.
inline constexpr Pixel kSurround{0x1E, 0x22, 0x35, 0xFF};

struct DrawList {
  /// The two triangles of a box.
  static constexpr int kBoxIndices = 6;

  struct Vertex {
    Vec2 position;
    Pixel color;
    Vec2 uv;
  };

  struct Command {
    enum class Kind : uint8_t {
      Triangles,
      PushLayer,  ///< What follows goes to a fresh, transparent layer.
      PopMasked,  ///< Cuts the layer below the top one to the top one's shape, and draws it down.
    };
    Kind kind = Kind::Triangles;
    Rect clip;
    int texture = 0;
    int firstIndex = 0;
    int indexCount = 0;
    Rect bounds{Vec2(INFINITY), Vec2(-INFINITY)};  ///< Around its vertices; empty until it has one.
  };

  /// What one graphic, or the start or end of one mask, painted: in the order painted, before `Batch`.
  /// Two frames whose pieces agree but for some differ only in the pixels that those pieces reach.
  struct Piece {
    uint64_t key = 0;   ///< Who painted it, and in which pass.
    uint64_t look = 0;  ///< Its triangles, textures and clip.
    Rect reach;         ///< In window pixels; empty when it painted nothing.
    /// The whole pixels within which it hides all that was painted before it: the largest part of an opaque
    /// upright box that surely paints over them. Empty for most.
    Rect hides;
  };

  /// An opaque box painted over what lies beneath it: the pixels whose every pass before `command` it
  /// paints over, in whole window pixels.
  struct Cover {
    size_t command;
    Rect pixels;
    /// Where it is of one colour, that colour, and where its two triangles begin, at the start of `command`.
    std::optional<Pixel> color;
    int firstIndex = 0;
  };

  /// A box of one colour over the whole frame that lets what lies beneath it through, as the dimmed screen
  /// beneath a menu: the command that holds its two triangles alone, their colour, and a hash of all that
  /// was painted before it. While the hash stays, what lies beneath looks the same, and the renderer may
  /// keep it in a texture and lay that down tinted in place of drawing it and the veil over it.
  struct Veil {
    size_t command;
    Pixel color;
    uint64_t beneath;
    /// Whether what lies beneath looks as it did in the last list culled: what is painted over the veil
    /// then narrows the veil's clip alone, and leaves what lies beneath whole, to be kept.
    bool settled = false;
    /// A box of one colour painted over a settled veil that hides all of the frame but the veil's clip and
    /// would draw more than that clip, with nothing since the veil that reaches into it, as a menu's drawer
    /// that has slid in over more than half the frame: its command, which begins with its two triangles, and
    /// its colour. Where what lies beneath is kept, the frame may be cleared to that
    /// colour in place of the box, and the veil's own colour laid beneath the kept copy within its clip.
    struct Ground {
      size_t command;
      Pixel color;
    };
    std::optional<Ground> ground;
  };

  /// What a subtree that moves as one painted, as a list's scrolling rows: commands of its own, placed at
  /// `origin` in whole window pixels. Within `area` it alone decides what the frame shows, and where its
  /// `pieces` stay as they were, it paints what it painted about its origin: the renderer may keep what it
  /// drew there and lay that down where the sheet has moved, drawing only what it does not hold.
  struct Sheet {
    size_t first = 0, end = 0;  ///< Its commands.
    Vec2 origin{0};
    Rect clip;  ///< That it lies in, as a scroll view's rows lie in the view.
    /// Its pieces as they lie about the origin: their looks and reaches with the clip that the sheet lies
    /// in opened, since within the frame that clip leaves out nothing that the sheet shows (see `Damage`).
    std::vector<Piece> pieces;
    /// Where what lies beneath shows nowhere, or nothing but the frame's ground, in whole pixels: within the
    /// largest opaque box that it paints, or else within its clip where nothing beneath it paints there.
    /// What is painted over the sheet is drawn after it. Set by `Cull`; empty where there is neither.
    Rect area;
  };

  /// Spares the renderer what the covers hide within `frame`: drops the triangles of a command that a later
  /// cover hides whole, and narrows the clip of one that a cover hides from one side. Where a box of one
  /// colour lies on the ground and other covers hide all that it leaves of the frame, that colour is the
  /// ground in its place, and so are the other boxes of that colour that lie on the ground. What lies beneath
  /// a settled veil is left whole by what is painted over it, so that it may be kept. The picture stays the
  /// same.
  void Cull(const Rect& frame);

  /// Moves triangles forward to join earlier ones of the same texture and clip, past whatever they do not
  /// overlap, and gives each command vertices of its own. The picture stays the same, and the renderer
  /// switches textures less often: a software driver keeps a copy of its state for every switch.
  void Batch();

  /// Gives back the pages of its vectors' room beyond what this frame uses, and the spares' beyond what a
  /// frame as large would take (`IdleMemory::ReturnRoom`).
  void ReturnRoom();

  void Clear() {
    ground.reset();
    veil.reset();
    sheet.reset();
    vertices.clear();
    indices.clear();
    commands.clear();
    pieces.clear();
    covers.clear();
    turned.reset();
  }

  /// Where an opaque box of one colour covers the whole frame, its colour, which the renderer lays down as
  /// it lays down the frame's surround elsewhere: the frame's triangles begin above it.
  std::optional<Pixel> ground;
  /// The last veil painted outside a mask's layers, if any.
  std::optional<Veil> veil;
  /// The first sheet painted outside a mask's layers, if any.
  std::optional<Sheet> sheet;
  /// A hash of all the pieces, as `Veil::beneath` is of those beneath the veil: where a veil's `beneath` is
  /// the `painted` of the frame shown before, the window holds what lies beneath it already. Set by `Cull`.
  uint64_t painted = 0;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<Command> commands;
  std::vector<Piece> pieces;
  std::vector<Cover> covers;
  /// A picture turned on the window, as a card that sways, that hides what lies beneath it within boxes
  /// of its opaque texels: the command that its triangles begin, and the whole pixels of its opaque middle
  /// and of those beside it, as the wide part of an arch below its round top (empty where there are none).
  struct Turned {
    size_t command;
    std::array<Rect, 2> pixels;

    /// How many pixels the two hide.
    float Hidden() const;
  };
  /// The turned picture that hides the most. The cull narrows what lies beneath from a side alone, and this
  /// is a hole in its middle, so the renderer lays down the ground and draws the commands before the
  /// picture's around those pixels alone. Not kept by a part painted again as it was, whose frames then
  /// draw all beneath it.
  std::optional<Turned> turned;

 private:
  void TakeGround(const Rect& frame);
  /// Whether the frame may be cleared to the colour of `cover` in place of its box.
  bool IsGround(const Cover& cover, const Rect& frame) const;
  /// Finds the veil's `Ground`.
  void TakeGroundOverVeil(const Rect& frame);
  /// Of the box that begins the command of `cover`, the whole pixels that it may paint; none where its
  /// command does not begin with it.
  Rect BoxReach(const Cover& cover) const;
  /// Whether nothing beneath the box that begins the command of `cover` may paint within it.
  bool LiesOnGround(const Cover& cover) const;
  /// Whether any of the commands from `from` up to `to` may paint within `reach`.
  bool ReachedBeneath(const Rect& reach, size_t from, size_t to) const;

  /// What lay beneath the veil of the last list culled, and what that list painted.
  std::optional<uint64_t> lastBeneath_, lastPainted_;
  // What `Batch` builds the new order in, kept so that each frame reuses the memory of the last.
  std::vector<Vertex> spareVertices_;
  std::vector<int> spareIndices_;
  std::vector<Command> spareCommands_;
  /// How many vertices, indices and commands the last list culled held as it was painted.
  std::array<size_t, 3> paintedSizes_{};
};

/// The whole pixels whose middles lie within `area`, where the driver places its edges to a 256th of a
/// pixel: `surely` those whose middles it covers wherever it places them, or else all that it may cover.
Rect PixelsWithin(const Rect& area, bool surely);

/// None where it is empty.
float Area(const Rect& rect);

/// What a box of `pixels` leaves of `frame`: the rectangles left and right of it, above and below it.
std::array<Rect, 4> Rests(const Rect& pixels, const Rect& frame);

/// What the boxes of `holes` leave of `frame`, in rectangles: band by band down it, between the holes that
/// cross the band, with each joined to the one above it where the two span the same columns.
std::vector<Rect> Outside(std::span<const Rect> holes, const Rect& frame);

}  // namespace engine
