// The window and its renderer: draws frames, reads them back, and turns system events into input.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/x11_event_wait.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Window : public Renderer {
 public:
  /// What is known of a window once the display is, before the window is made: the size it asks for, which
  /// a window manager may change.
  struct Plan {
    PixelSize size;
    bool onX = false;
  };
  /// What is known of a window as soon as it has been made, before it can draw.
  struct Made {
    PixelSize size;
    unsigned long xWindow = 0;  ///< Its id on X; 0 elsewhere.
  };
  /// Throws when there is no display. An offscreen window needs none.
  explicit Window(bool offscreen, const std::function<void(const Plan&)>& planned = {},
                  const std::function<void(const Made&)>& made = {});
  ~Window() override;
  /// Chooses how windows are opened, and throws at once when there is no display for them.
  static void ChooseDriver(bool offscreen);
  /// Any thread: loads the GL driver that a window will draw with, so that a window that opens meanwhile
  /// finds it loaded, and returns after `untilMade`, which returns once the window has been made. Nothing is
  /// lost if it cannot.
  static void LoadDriver(const std::function<void()>& untilMade);
  /// On the thread that made it: lets it draw from another thread instead, which from then on is the only
  /// one to use it.
  void Release();

  PixelSize pixelSize() const;
  /// Whether the driver samples large pictures in blocks (`PictureBlocks`) as they are.
  bool takesBlocks() const { return takesBlocks_; }
  void SetFullScreen(bool fullScreen);
  /// Posts the waiting events to `Input`, and tells the engine of focus, size and closing.
  void PumpEvents();
  /// Switches the input method on, with its candidates beside `caret` (in canvas units), or off.
  void SetTextInput(const std::optional<Rect>& caret);
  /// Returns when an event comes, or after `seconds`, with what came posted as `PumpEvents` posts it.
  void WaitForEvents(double seconds);
  /// Any thread: ends a `WaitForEvents` of the main thread, now or when it begins.
  static void Wake();

  void Apply(const std::vector<TextureChange>& changes) override;
  /// Draws a frame of `size` in the middle of the window, and shows it. Of the last frame drawn, all but the
  /// rectangles of `damage` is kept, unless it had another size.
  void Present(const DrawList& list, PixelSize size, const std::vector<Rect>& damage) override;
  /// The last frame that `Present` drew, and what drawing it went over.
  Picture Shown();
  const DrawnPixels& drawn() const { return drawn_; }
  /// Whether it keeps most of what `sheet` drew in the frames before (`DrawList::Sheet`), to lay down where
  /// the sheet has moved.
  bool HoldsMostOf(const DrawList::Sheet& sheet) const;
  Picture Capture(const DrawList& list, PixelSize size);

 private:
  /// Posts the events that SDL holds, without reading the display for more.
  void TakeEvents();
  struct Deleter {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
  };
  template <class T>
  using Owned = std::unique_ptr<T, Deleter>;

  /// The two ways of showing a frame: drawn straight into the back buffer, which the driver keeps, and
  /// shown where it changed if the driver can show a part; or drawn into a texture that keeps it, and
  /// copied into the window whole.
  void PresentInBackBuffer(const DrawList& list, PixelSize size, std::vector<Rect> damage);
  void PresentThroughTexture(const DrawList& list, PixelSize size, std::vector<Rect> damage);
  /// Draws within `area` only, with the frame's upper left at `corner` of the target, on the frame's
  /// ground: `cleared` when the target holds it there already.
  void Draw(const DrawList& list, SDL_Texture* target, PixelSize size, const Rect& area,
            PixelSize corner = PixelSize(0), bool cleared = false);
  /// As `Draw`, commands `from` up to `to` alone, on the frame's ground unless `cleared`.
  void DrawWithin(const DrawList& list, size_t from, size_t to, SDL_Texture* target, PixelSize size,
                  const Rect& area, PixelSize corner, bool cleared);
  /// Has what follows drawn into `target` within `area` alone, with the frame's upper left at `corner`.
  void DrawInto(SDL_Texture* target, PixelSize size, const Rect& area, PixelSize corner);
  /// Draws commands `from` up to `to` within `area`, as `Draw` does; where `sheets`, the frame's sheet as
  /// `DrawSheet` does.
  void DrawCommands(const DrawList& list, size_t from, size_t to, SDL_Texture* target, PixelSize size,
                    const Rect& area, PixelSize corner, bool sheets);
  /// Lets go of the kept sheet where the frame has none, and forgets what it held where the sheet's pieces
  /// changed there or the frame's size did; says whether this frame draws the sheet through it.
  bool KeepSheet(const DrawList& list, PixelSize size);
  /// Draws the frame's sheet within `area`: where the kept sheet holds it, laid down from there, moved as
  /// the sheet moved; the rest drawn, and what of it lies within the sheet's area kept for the next frame.
  void DrawSheet(const DrawList& list, SDL_Texture* target, PixelSize size, const Rect& area,
                 PixelSize corner);
  /// What the kept sheet lays down of the frame's sheet within `area`, as it has moved.
  Rect SheetHeld(const DrawList::Sheet& sheet, const Rect& area) const;
  /// Reads back what the sheet drew and the kept sheet does not hold yet (`sheetFresh_`) into it.
  void KeepFresh(SDL_Texture* target, PixelSize size, PixelSize corner, Vec2 origin);
  /// What the frame is drawn on: beneath a veil whose beneath is kept, the veil's colour, or that of the box
  /// over it that hides more of the frame than the veil's clip (`DrawList::Veil::ground`).
  SDL_Color GroundOf(const DrawList& list) const;
  /// Keeps what lies beneath the frame's veil in a texture once the veil has settled, and lets go of it
  /// once what lies beneath changes or the veil goes. Where the frame shown last painted what lies beneath
  /// and nothing more, it is read from what the window holds before this frame is drawn. Else says whether
  /// this frame keeps it: it is then drawn whole, and what lies beneath read back once drawn. Says so too
  /// where the veil has gone and the frame paints just what lay beneath it: the kept copy is then the whole
  /// frame, laid down in place of drawing it, and goes once it is shown.
  bool KeepBeneathVeil(const DrawList& list, PixelSize size);
  /// Keeps the frame that `target` holds at `corner`: as drawing reaches the veil, or the frame shown last.
  void Keep(SDL_Texture* target, PixelSize size, PixelSize corner);
  /// Lays down the kept beneath within `clip`, tinted as the veil lets it through.
  void LayKept(const DrawList::Veil& veil, const SDL_Rect& clip, PixelSize size);
  /// Lays down the kept beneath within `clip`, tinted by `through`: at 255 as it was drawn, where the veil
  /// has gone. Blended over what lies there alike, for which the driver has made its code already.
  void LayCopy(const SDL_Rect& clip, PixelSize size, uint8_t through);
  /// Reads what `target` (the back buffer, where null) holds from `corner`, as much as `picture` holds.
  bool ReadAt(SDL_Texture* target, PixelSize corner, Picture& picture);
  bool ReadAt(SDL_Texture* target, PixelSize corner, PixelSize size, void* pixels);
  Picture Read(SDL_Texture* target, PixelSize size);
  Owned<SDL_Texture> MakeTarget(PixelSize size);
  /// A texture to draw from, held as the driver draws it fastest, and blended over what lies beneath. One
  /// that SDL does not write (`SDL_UpdateTexture`), only the driver, is made at less cost.
  Owned<SDL_Texture> MakePicture(PixelSize size, bool writtenBySdl = true);
  /// The same, holding `blocks`: as they are where the driver takes them, or else unpacked.
  Owned<SDL_Texture> MakePacked(const PictureBlocks& blocks);
  SDL_Texture* Layer(size_t depth, PixelSize size);
  /// White, and drawn over what lies beneath as every picture is.
  SDL_Texture* Plain();
  /// Paints `rect` of the target in an opaque colour, through a texture as everything else is drawn, so that
  /// the driver makes no code of its own for drawing without one.
  void Cover(const SDL_Rect& rect, SDL_Color color);
  /// The same over each of `rects`, in one draw.
  void Cover(std::span<const SDL_Rect> rects, SDL_Color color);
  /// Draws `rect` from `texture` in `color`: as many texels of a texture of size `of`, from `from` on, or
  /// else the texture's middle.
  void Quad(SDL_Texture* texture, const SDL_Rect& rect, SDL_Color color, PixelSize of,
            PixelSize from = PixelSize(0));
  float pixelsPerPoint() const;
  Vec2 ToCanvas(int x, int y) const;

  Owned<SDL_Window> window_;
  Owned<SDL_Renderer> renderer_;
  std::unordered_map<int, Owned<SDL_Texture>> textures_;
  std::vector<Owned<SDL_Texture>> layers_;
  Owned<SDL_Texture> plain_;
  PixelSize layerSize_{0};
  /// What the window shows is kept from frame to frame: in its back buffer, if the driver keeps that
  /// across a swap, or else in a texture that is copied to it.
  bool keepsBackBuffer_ = false;
  /// Whether the driver is handed the textures blue first, and draws them through a program of its own.
  bool blueFirst_ = false;
  bool takesBlocks_ = false;
  /// Where the driver can show only what changed of a back buffer that it keeps.
  struct PartialSwap;
  std::unique_ptr<PartialSwap> partialSwap_;
  bool soughtPartialSwap_ = false;
  std::unique_ptr<XEventWait> eventWait_;
  bool soughtEventWait_ = false;
  /// Whether the window's pixels may differ from those of its back buffer, until the next whole swap.
  bool spoiled_ = true;
  Owned<SDL_Texture> shown_;
  PixelSize shownSize_{0}, shownWindow_{0};
  /// What lay beneath the veil, drawn once, with the hash of its pieces (`DrawList::Veil`) and its size;
  /// and whether this frame lays it down in place of drawing it and the veil, or keeps it, or, the veil gone,
  /// lays it down as the whole frame.
  Owned<SDL_Texture> kept_;
  uint64_t keptBeneath_ = 0;
  PixelSize keptSize_{0};
  bool drawsKept_ = false, keepsNow_ = false, laysBack_ = false;
  /// What the frame's sheet (`DrawList::Sheet`) drew within its area, kept as it lies about the sheet's
  /// origin: `sheetHolds_`, about that origin, in a texture of the frame's size that wraps round, so that a
  /// sheet that moves across it keeps its place in it. With the pieces of the sheet that the last frame
  /// painted, and whether this frame draws the sheet through it.
  Owned<SDL_Texture> sheet_;
  std::vector<DrawList::Piece> sheetPieces_;
  Pixel sheetGround_;
  PixelSize sheetSize_{0};
  Rect sheetHolds_;
  bool drawsSheet_ = false;
  /// Whether this frame reads back what it draws of the sheet.
  bool sheetKeeps_ = false;
  /// What of the sheet this frame drew that the kept sheet does not hold yet, and what is read back of
  /// it, kept so that each frame reuses the memory of the last.
  std::vector<Rect> sheetFresh_;
  std::vector<Pixel> sheetPixels_;
  /// What the frame shown last painted (`DrawList::painted`).
  std::optional<uint64_t> shownPainted_;
  std::optional<Rect> caret_;
  DrawnPixels drawn_;
  /// The indices handed to SDL since it last flushed, as far as this frame knows: SDL flushes by itself
  /// too, as a frame is shown.
  size_t queued_ = 0;
};

}  // namespace engine
