#include "engine/render/screen.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <SDL_messagebox.h>
#include <SDL_video.h>
#include <fmt/format.h>
#include <glm/common.hpp>

#include "engine/callback.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/idle_memory.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/damage.h"
#include "engine/render/decode_budget.h"
#include "engine/render/frame_builder.h"
#include "engine/render/window.h"
#include "engine/render/window_opening.h"
#include "engine/scene/scene.h"
#include "engine/shared.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

constexpr double kNarrowest = 9.0 / 21;
constexpr double kWidest = 3.0 / 4;

struct Display {
  bool fullScreen = false;
  std::unique_ptr<Window> window;  ///< A headless run opens an offscreen one for its first capture.
  /// Until the window can draw; and whether the size it asks for has yet to be laid out for.
  std::unique_ptr<WindowOpening> opening;
  bool awaitingPlan = false;
  std::exception_ptr failure;
  std::optional<bool> neverSleep;
  TextureCache textures;
  DrawList list;
  FrameWalk walk;
  std::vector<DrawList::Piece> shownPieces;  ///< Of the last frame presented.
  bool shownWhole = false;
  PixelSize windowPixels{540, 960};
  PixelSize pixels{540, 960};
  bool matchHeight = false;
  Event<> resized;
};

Display& TheDisplay() { return Shared<Display>(); }

/// A still screen draws no frames, and would keep the large pictures of screens no longer shown, and its
/// glyphs and small pictures spread over pages that earlier screens filled, each written whole in the
/// process with a software driver: the frames that let go of them are drawn when they are due, and show
/// nothing new.
class TrimFrames : public Tracked {
 public:
  TrimFrames() {
    Engine::Current().nextWork +=
        Bind(this, [](double& next) { next = std::min(next, TheDisplay().textures.NextTrim()); });
    Engine::Current().frameEnds += Bind(this, [] {
      if (TheDisplay().textures.NextTrim() <= Clock::RealTime()) Scene::Current().RequestRedraw();
    });
  }
};

/// The window, once it can draw. Until then, what was asked of it waits.
Window* Opened(bool wait) {
  Display& display = TheDisplay();
  if (!display.opening || display.window) return display.window.get();
  try {
    display.window = display.opening->Take(wait);
  } catch (...) {
    // The run goes on without a window no more than it starts without one: the next frame ends it.
    display.failure = std::current_exception();
    display.opening.reset();
    return nullptr;
  }
  if (!display.window) return nullptr;
  if (display.fullScreen) display.window->SetFullScreen(true);
  if (display.neverSleep) Screen::SetNeverSleep(*display.neverSleep);
  Screen::Resize(display.window->pixelSize());
  display.textures.SetTakesBlocks(display.window->takesBlocks());
  return display.window.get();
}

void FitCanvas() {
  const auto aspect = static_cast<float>(Screen::Aspect());
  const Vec2 size = TheDisplay().matchHeight ? Vec2(aspect, 1) * Screen::kReferenceHeight
                                             : Vec2(1, 1 / aspect) * Screen::kReferenceWidth;
  Scene::Current().root().rect().SetSizeDelta(glm::round(size));
}

/// A capture walks all that is visible, so that a test may hold the frames drawn against it.
const DrawList& BuildWithin(float texelsToDecode, bool whole = false) {
  Display& display = TheDisplay();
  const DecodeBudget& budget = Shared<DecodeBudget>() = {texelsToDecode};
  whole ? BuildFrame(Scene::Current().root(), display.pixels, display.textures, display.list)
        : BuildFrame(Scene::Current().root(), display.pixels, display.textures, display.list, display.walk);
  if (budget.anyRefused) Scene::Current().RequestRedraw();
  return display.list;
}

/// Where a frame is drawn again and handed over, and how many of its pixels that covers.
struct FrameDamage {
  std::vector<Rect> areas;
  double pixels = 0;
};

/// Where the frame's pieces changed since the frame shown, within `whole`; or all of it, where that costs
/// little more or nothing was shown whole since the window took its size.
FrameDamage DamageToDraw(Display& display, const Rect& whole) {
  // Drawing the whole frame costs little more than most of it, and spares the cost of the scissor.
  constexpr float kMostOfTheFrame = 0.6f;
  // A list that scrolls is laid down from what the frames before drew of it, but for the rows that come in:
  // a frame that changes it alone draws it alone, and leaves what stands still around it as it was shown,
  // and what a still box over it hides. Until the window holds most of it, the clear of a whole frame lays
  // down its ground for less.
  const std::optional<DrawList::Sheet>& sheet = display.list.sheet;
  const bool holds = sheet && display.window->HoldsMostOf(*sheet);
  const std::vector<DrawList::Piece>& pieces = display.list.pieces;
  const auto hider = holds ? std::ranges::find_if(pieces.rbegin(), pieces.rend(),
                                                  [&](const DrawList::Piece& piece) {
                                                    return !piece.hides.Intersection(sheet->area).empty();
                                                  })
                           : pieces.rend();
  FrameDamage damage{hider == pieces.rend()
                         ? Damage(display.shownPieces, pieces)
                         : DamageBeneath(display.shownPieces, pieces, size_t(pieces.rend() - hider) - 1)};
  for (Rect& area : damage.areas) {
    area = area.Intersection(whole);
    if (!area.empty()) damage.pixels += double(area.width()) * area.height();
  }
  const double frame = double(whole.width()) * whole.height();
  const bool sheetAlone = holds && std::ranges::all_of(damage.areas, [&](const Rect& area) {
                            return area.empty() || area.Intersection(sheet->area) == area;
                          });
  if (!std::exchange(display.shownWhole, true) || (damage.pixels > kMostOfTheFrame * frame && !sheetAlone))
    damage = {{whole}, frame};
  return damage;
}

/// With PELMORA_DRAWN in the environment, logs what drawing a frame within `whole` went over.
void LogDrawn(const FrameDamage& damage, const Rect& whole, const DrawnPixels& drawn) {
  static const bool tell = std::getenv("PELMORA_DRAWN") != nullptr;
  if (!tell) return;
  const double frame = double(whole.width()) * whole.height();
  LogInfo(fmt::format(
      "drawn: {:.2f} of the frame damaged in {} rectangles, {:.2f} frames' pixels in {} draws ({:.2f} "
      "ground, {:.2f} layers), {:.2f} handed over",
      damage.pixels / frame, damage.areas.size(), double(drawn.total()) / frame, drawn.draws,
      double(drawn.ground) / frame, double(drawn.layers) / frame, double(drawn.shown) / frame));
}

}  // namespace

Vec2 Screen::Size() { return Scene::Current().root().rect().sizeDelta(); }
double Screen::Aspect() { return static_cast<double>(TheDisplay().pixels.x) / TheDisplay().pixels.y; }
float Screen::PixelsPerUnit() { return float(TheDisplay().pixels.x) / Width(); }
Event<>& Screen::resized() { return TheDisplay().resized; }

void Screen::SetMatchHeight(bool matchHeight) {
  TheDisplay().matchHeight = matchHeight;
  FitCanvas();
}

void Screen::Resize(PixelSize window) {
  Display& display = TheDisplay();
  if (window.x < 3 || window.y < 3 || std::exchange(display.windowPixels, window) == window) return;
  display.pixels = glm::min(window, PixelSize(window.y * kWidest, window.x / kNarrowest));
  display.shownWhole = false;
  FitCanvas();
  Scene::Current().RequestRedraw();
  Guarded("a resize handler", display.resized);
}

void Screen::SetNeverSleep(bool neverSleep) {
  TheDisplay().neverSleep = neverSleep;
  if (TheDisplay().window) neverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

void Screen::Tell(const std::string& title, const std::string& text) {
  if (Engine::Current().headless()) return;
  // Once SDL has done with the display on the window's thread. The box is a window of its own.
  Opened(/*wait=*/true);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr))
    LogError(fmt::format("cannot show \"{}\": {}", text, SDL_GetError()));
}

bool Screen::IsFullScreen() { return TheDisplay().fullScreen; }

void Screen::SetFullScreen(bool fullScreen) {
  Display& display = TheDisplay();
  display.fullScreen = fullScreen;
  if (display.window) display.window->SetFullScreen(fullScreen);
}

const DrawList& Screen::BuildDrawList() { return BuildWithin(DecodeBudget::kTexelsInAFrame); }

Picture Screen::Capture() {
  Display& display = TheDisplay();
  if (!display.window) display.window = std::make_unique<Window>(/*offscreen=*/true);
  UpdateLayout();
  BuildWithin(DecodeBudget::kUnlimited, /*whole=*/true);
  display.window->Apply(display.textures.TakeChanges());
  return display.window->Capture(display.list, display.pixels);
}

Picture Screen::Capture(const Rect& area) {
  const float scale = PixelsPerUnit();
  return Capture().Cropped(glm::round(Vec2(area.min.x, Height() - area.max.y) * scale),
                           glm::round(area.size() * scale));
}

void Screen::Open(bool headless) {
  FitCanvas();
  if (headless) return;
  TheDisplay().opening = std::make_unique<WindowOpening>();
  TheDisplay().awaitingPlan = true;
  Scene::Current().RequestRedraw();
}

void Screen::AwaitWindowSize() {
  Display& display = TheDisplay();
  if (display.failure) std::rethrow_exception(std::exchange(display.failure, nullptr));
  if (!display.opening || !std::exchange(display.awaitingPlan, false)) return;
  Resize(display.opening->AwaitPlan().size);
  UpdateLayout();
}

void Screen::PumpEvents() {
  Display& display = TheDisplay();
  if (display.failure) std::rethrow_exception(std::exchange(display.failure, nullptr));
  // Whatever comes before the window can draw waits for it.
  Window* window = Opened(/*wait=*/false);
  if (!window) return;
  window->SetTextInput(Input::CaretArea());
  window->PumpEvents();
}

void Screen::WaitForEvents(double seconds) {
  Display& display = TheDisplay();
  if (!Engine::Current().headless()) Opened(/*wait=*/true);
  if (display.failure) std::rethrow_exception(std::exchange(display.failure, nullptr));
  if (display.window && !Engine::Current().headless()) {
    display.window->SetTextInput(Input::CaretArea());
    return display.window->WaitForEvents(seconds);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 1.0)));
}

void Screen::Present() {
  Display& display = TheDisplay();
  BuildDrawList();
  const PixelSize built = display.pixels;
  const Rect whole{{0, 0}, built};
  // Before the window can draw, its first frame may be drawn otherwise, and shown as the window opens.
  if (Renderer* first = display.opening ? display.opening->FirstFrame(built) : nullptr) {
    first->Apply(display.textures.Changes());
    first->Present(display.list, built, {whole});
  }
  if (!Opened(/*wait=*/true)) return;
  // The window did not get the size it asked for: the next frame is laid out for the size it got.
  if (display.pixels != built) return;
  std::vector<TextureChange> changes = display.textures.TakeChanges();
  // New pictures come with a new screen, and the driver may compile for what they are drawn with.
  if (!Engine::Current().headless()) IdleMemory::NoteDrawing(!changes.empty());
  if (!Engine::Current().headless()) Shared<TrimFrames>();
  display.window->Apply(std::exchange(changes, {}));
  const FrameDamage damage = DamageToDraw(display, whole);
  display.window->Present(display.list, display.pixels, damage.areas);
  LogDrawn(damage, whole, display.window->drawn());
  // The frame that the X server held for the window is no longer shown.
  display.opening.reset();
  std::swap(display.shownPieces, display.list.pieces);
}

void Screen::ReturnFrameRoom() {
  Display& display = TheDisplay();
  display.list.ReturnRoom();
  display.walk.ReturnRoom();
  IdleMemory::ReturnRoom(display.shownPieces);
}

DrawnPixels Screen::Drawn() { return TheDisplay().window ? TheDisplay().window->drawn() : DrawnPixels{}; }

Picture Screen::PresentAndRead() {
  Display& display = TheDisplay();
  if (!display.window) display.window = std::make_unique<Window>(/*offscreen=*/true);
  UpdateLayout();
  Present();
  return display.window->Shown();
}

}  // namespace engine
