// The logical screen. It is as large as the canvas, so screen and canvas units are one and the same;
// only drawing knows about the window's pixels.
#pragma once

#include "engine/assets/picture.h"
#include "engine/callback.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace engine {

class Screen {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  /// In canvas units.
  static Vec2 Size();
  static float Width() { return Size().x; }
  static float Height() { return Size().y; }
  /// Width over height: the window's, held between 9:21 and 3:4 by bars at the sides.
  static double Aspect();
  static float PixelsPerUnit();

  /// Whether the canvas keeps the reference height, and not the reference width.
  static void SetMatchHeight(bool matchHeight);
  /// The window has this many pixels now.
  static void Resize(PixelSize window);
  /// After the window changed its shape.
  static Event<>& resized();

  /// Whether the display may dim while the game runs.
  static void SetNeverSleep(bool neverSleep);

  /// Whether the game has the whole display.
  static bool IsFullScreen();
  static void SetFullScreen(bool fullScreen);

  /// Says `text` in a box of the system's own, which needs none of the game's fonts or pictures, and waits
  /// until the player closes it. Without a window it says nothing.
  static void Tell(const std::string& title, const std::string& text);

  /// The scene as it is now, at the window's resolution.
  static Picture Capture();
  /// `area` is in canvas units.
  static Picture Capture(const Rect& area);
  /// The triangles that drawing the scene would take.
  static const DrawList& BuildDrawList();
  /// Draws a frame as the window does, again only where it changed since the last, and reads what the
  /// window then shows. For tests, which otherwise draw nothing.
  static Picture PresentAndRead();
  /// What drawing the last frame presented went over. With PELMORA_DRAWN in the environment, each frame
  /// drawn in the window logs it.
  static DrawnPixels Drawn();
  /// Once a screen has settled: what the frames keep for the next gives back the pages that the frame
  /// shown does not use (`IdleMemory::ReturnRoom`).
  static void ReturnFrameRoom();

 private:
  friend class Engine;
  static void Open(bool headless);
  /// Until the size that the window asks for is known. Throws if there is no display, or if the window
  /// could not open or could not draw.
  static void AwaitWindowSize();
  static void PumpEvents();
  /// Until an event comes, or for `seconds`, with what came posted as `PumpEvents` posts it.
  static void WaitForEvents(double seconds);
  static void Present();
};

}  // namespace engine
