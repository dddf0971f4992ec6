#include "engine/render/screen.h"

#include <future>
#include <thread>

#include <SDL_messagebox.h>
#include <SDL_video.h>
#include <glm/common.hpp>

#include "engine/engine.h"
#include "engine/idle_memory.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/decode_budget.h"
#include "engine/render/frame_builder.h"
#include "engine/render/processor_frame.h"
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
  std::unique_ptr<Window> window;  ///< A headless run opens an offscreen one for its first capture.
  /// The window that opens beside the first frame's work, until that frame is drawn; the size it asks for,
  /// known before it is made; and its own, known before it can draw.
  std::future<std::unique_ptr<Window>> opening;
  std::future<Window::Plan> planned;
  std::future<Window::Opening> opened;
  /// On X, a connection of the first frame's own, from when the display is known until that frame is
  /// shown.
  std::future<std::unique_ptr<XPost>> firstPost;
  std::unique_ptr<XPost> firstShown;
  std::future<void> loadingDriver;
  std::exception_ptr failure;
  std::optional<bool> neverSleep;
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

/// The window, once it can draw. Until then, what was asked of it waits.
Window* Opened(bool wait) {
  Display& display = TheDisplay();
  if (display.opening.valid() &&
      (wait || display.opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
    try {
      display.window = display.opening.get();
    } catch (...) {
      // The run goes on without a window no more than it starts without one: the next frame ends it.
      display.failure = std::current_exception();
      return nullptr;
    }
    if (display.fullScreen) display.window->SetFullScreen(true);
    if (display.neverSleep) Screen::SetNeverSleep(*display.neverSleep);
    Screen::Resize(display.window->pixelSize());
  }
  return display.window.get();
}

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

/// The window opens only once the GL driver has loaded, and the driver draws its first frame a good while
/// after that, most of it compiling, while the frame's meshes and pictures are ready long before. So on X,
/// the processor draws that frame as the window is being made, and the X server holds it, to put on the
/// window as soon as it opens; the first swap then shows the same picture over it.
void ShowBeforeTheDriver(const std::vector<TextureChange>& changes) {
  Display& display = TheDisplay();
  std::unique_ptr<XPost> post = display.firstPost.get();
  if (!post || display.windowPixels != display.pixels || !display.opening.valid() ||
      display.opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    return;
  PagePictures pages;
  pages.Apply(changes);
  const std::optional<Picture> frame = DrawOnProcessor(display.list, display.pixels, pages);
  if (!frame || !post->Hold(*frame)) return;
  Window::Opening opening;
  try {
    opening = display.opened.get();
  } catch (...) {
    return;  // The window's own failure ends the run once it is asked for.
  }
  // A window manager may have given the window a size of its own.
  if (opening.size != display.windowPixels) return;
  // Kept open until the driver has shown its frame: closing waits for the X server to take the picture.
  if (post->ShowOn(opening.xWindow)) display.firstShown = std::move(post);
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

const DrawList& Screen::BuildMeshes() { return BuildWithin(DecodeBudget::kTexelsInAFrame); }

Picture Screen::Capture() {
  Display& display = TheDisplay();
  if (!display.window) display.window = std::make_unique<Window>(/*offscreen=*/true);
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
  if (headless) return;
  // Opening the window and making its context mostly loads the GL driver, and the first frame's work needs
  // neither until it draws, so the two go side by side: the frame's meshes are built once the size that the
  // window asks for is known, while the driver still loads and prepares to draw them.
  Window::ChooseDriver(/*offscreen=*/false);
  auto planned = std::make_shared<std::promise<Window::Plan>>();
  auto opened = std::make_shared<std::promise<Window::Opening>>();
  auto driverHeld = std::make_shared<std::promise<void>>();
  TheDisplay().planned = planned->get_future();
  TheDisplay().opened = opened->get_future();
  // While SDL connects to the display, the driver's libraries load beside it.
  TheDisplay().loadingDriver =
      std::async(std::launch::async, &Window::LoadDriver, driverHeld->get_future().share());
  TheDisplay().opening = std::async(std::launch::async, [planned, opened, driverHeld] {
    bool knownPlan = false, knownOpening = false;
    try {
      auto window = std::make_unique<Window>(
          /*offscreen=*/false,
          [&](const Window::Plan& plan) {
            knownPlan = true;
            planned->set_value(plan);
          },
          [&](const Window::Opening& opening) {
            knownOpening = true;
            driverHeld->set_value();
            opened->set_value(opening);
          });
      window->Release();
      return window;
    } catch (...) {
      if (!knownPlan) planned->set_exception(std::current_exception());
      if (!knownOpening) {
        driverHeld->set_value();
        opened->set_exception(std::current_exception());
      }
      throw;
    }
  });
  Scene::Current().RequestRedraw();
}

void Screen::AwaitWindowSize() {
  Display& display = TheDisplay();
  if (display.failure) std::rethrow_exception(std::exchange(display.failure, nullptr));
  if (!display.planned.valid()) return;
  const Window::Plan plan = display.planned.get();
  if (plan.onX) display.firstPost = std::async(std::launch::async, [] { return XPost::Open(); });
  Resize(plan.size);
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
  if (!Engine::Current().headless()) Opened(/*wait=*/true);
  if (TheDisplay().window && !Engine::Current().headless())
    return TheDisplay().window->WaitForEvents(seconds);
  std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 1.0)));
}

void Screen::Present() {
  Display& display = TheDisplay();
  BuildMeshes();
  if (display.firstPost.valid()) ShowBeforeTheDriver(display.textures.Changes());
  const PixelSize built = display.pixels;
  if (!Opened(/*wait=*/true)) return;
  // The window did not get the size it asked for: the next frame is laid out for the size it got.
  if (display.pixels != built) return;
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
  display.firstShown.reset();
  std::swap(display.shownPieces, display.list.pieces);
}

Picture Screen::PresentAndRead() {
  Display& display = TheDisplay();
  if (!display.window) display.window = std::make_unique<Window>(/*offscreen=*/true);
  UpdateLayout();
  Present();
  return display.window->Shown();
}

}  // namespace engine
