#include "engine/render/screen.h"

#include <thread>

#include <SDL_video.h>
#include <glm/common.hpp>

#include "engine/engine.h"
#include "engine/idle_memory.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/decode_budget.h"
#include "engine/render/frame_builder.h"
#include "engine/render/window.h"
#include "engine/scene/scene.h"
#include "engine/shared.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

constexpr double kNarrowest = 9.0 / 21;
constexpr double kWidest = 3.0 / 4;

struct Display {
  bool fullScreen = false;
  std::optional<Window> window;  ///< A headless run opens an offscreen one for its first capture.
  TextureCache textures;
  DrawList list;
  std::vector<DrawList::Piece> shownPieces;  ///< Of the last frame presented.
  bool shownWhole = false;
  PixelSize windowPixels{540, 960};
  PixelSize pixels{540, 960};
  bool matchHeight = false;
  Event<> resized;
};

Display& TheDisplay() { return Shared<Display>(); }

void FitCanvas() {
  const auto aspect = static_cast<float>(Screen::Aspect());
  const Vec2 size = TheDisplay().matchHeight ? Vec2(aspect, 1) * Screen::kReferenceHeight
                                             : Vec2(1, 1 / aspect) * Screen::kReferenceWidth;
  Scene::Current().root().rect().SetSizeDelta(glm::round(size));
}

const DrawList& BuildWithin(float texelsToDecode) {
  Display& display = TheDisplay();
  const DecodeBudget& budget = Shared<DecodeBudget>() = {texelsToDecode};
  BuildFrame(Scene::Current().root(), display.pixels, display.textures, display.list);
  if (budget.anyRefused) Scene::Current().RequestRedraw();
  return display.list;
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
  if (TheDisplay().window) neverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

bool Screen::IsFullScreen() { return TheDisplay().fullScreen; }

void Screen::SetFullScreen(bool fullScreen) {
  Display& display = TheDisplay();
  display.fullScreen = fullScreen;
  if (display.window) display.window->SetFullScreen(fullScreen);
}

const DrawList& Screen::BuildMeshes() { return BuildWithin(DecodeBudget::kTexelsInAFrame); }

Picture Screen::Capture() {
  Display& display = TheDisplay();
  if (!display.window) display.window.emplace(/*offscreen=*/true);
  UpdateLayout();
  BuildWithin(DecodeBudget::kUnlimited);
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
  if (!headless) Resize(TheDisplay().window.emplace(/*offscreen=*/false).pixelSize());
}

void Screen::PumpEvents() {
  TheDisplay().window->SetTextInput(Input::CaretArea());
  TheDisplay().window->PumpEvents();
}

void Screen::WaitForEvents(double seconds) {
  if (TheDisplay().window && !Engine::Current().headless())
    return TheDisplay().window->WaitForEvents(seconds);
  std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 1.0)));
}

void Screen::Present() {
  Display& display = TheDisplay();
  BuildMeshes();
  std::vector<TextureChange> changes = display.textures.TakeChanges();
  // New pictures come with a new screen, and the driver may compile for what they are drawn with.
  if (!Engine::Current().headless()) IdleMemory::NoteDrawing(!changes.empty());
  display.window->Apply(std::exchange(changes, {}));
  // Drawing the whole frame costs little more than most of it, and spares the cost of the scissor.
  constexpr float kMostOfTheFrame = 0.6f;
  const Rect whole{{0, 0}, display.pixels};
  Rect damage = Damage(display.shownPieces, display.list.pieces).Intersection(whole);
  const Vec2 size = glm::max(damage.size(), 0.0f);
  if (!std::exchange(display.shownWhole, true) ||
      size.x * size.y > kMostOfTheFrame * whole.width() * whole.height())
    damage = whole;
  display.window->Present(display.list, display.pixels, damage);
  std::swap(display.shownPieces, display.list.pieces);
}

Picture Screen::PresentAndRead() {
  Display& display = TheDisplay();
  if (!display.window) display.window.emplace(/*offscreen=*/true);
  UpdateLayout();
  Present();
  return display.window->Shown();
}

}  // namespace engine
