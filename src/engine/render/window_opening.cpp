#include "engine/render/window_opening.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/render/processor_frame.h"
#include "engine/render/x11_held_frame.h"

namespace engine {

/// What the window's thread and the main thread tell each other, under its lock.
struct WindowOpening::State {
  /// Holds the lock until the stage is one that `ready` accepts, or the opening failed; then throws if it
  /// failed.
  template <class Ready>
  std::unique_lock<std::mutex> AwaitStage(Ready ready) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return failure || ready(stage); });
    if (failure) std::rethrow_exception(failure);
    return lock;
  }
  void Enter(Stage next) {
    stage = next;
    changed.notify_all();
  }

  /// On the window's thread.
  void Plan(const Window::Plan& planned) {
    const std::scoped_lock lock(mutex);
    plan = planned;
    Enter(Stage::Planned);
  }
  void Made(const Window::Made& made) {
    const std::scoped_lock lock(mutex);
    made_ = made;
    const bool shown = stage == Stage::FrameHeld && made.size == plan.size && held->ShowOn(made.xWindow);
    Enter(shown ? Stage::WindowShown : Stage::WindowMade);
  }
  void Ready(std::unique_ptr<Window> made) {
    const std::scoped_lock lock(mutex);
    window = std::move(made);
    Enter(Stage::ContextReady);
  }
  void Fail(std::exception_ptr why) {
    const std::scoped_lock lock(mutex);
    failure = std::move(why);
    changed.notify_all();
  }

  /// On the main thread: the frame's connection, once the window's thread has tried to open it.
  std::unique_ptr<XHeldFrame> TakeConnection() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return failure || connectionTried; });
    return std::move(connection);
  }
  /// Shows it at once if the window is there, or leaves it to the window's thread.
  void Hold(std::unique_ptr<XHeldFrame> frame) {
    const std::scoped_lock lock(mutex);
    held = std::move(frame);
    if (stage == Stage::Planned) return Enter(Stage::FrameHeld);
    if (stage == Stage::WindowMade && made_.size == plan.size && held->ShowOn(made_.xWindow))
      Enter(Stage::WindowShown);
  }

  std::mutex mutex;
  std::condition_variable changed;
  Stage stage = Stage::Opening;
  std::exception_ptr failure;
  Window::Plan plan;
  Window::Made made_;
  /// On X, the first frame's own connection to the display, opened on a thread of its own once the window's
  /// is there; and the frame that the X server holds, kept until the opening ends, since closing waits for
  /// the server to take what it was given.
  std::unique_ptr<XHeldFrame> connection;
  bool connectionTried = false;
  std::unique_ptr<XHeldFrame> held;
  std::unique_ptr<Window> window;
  std::thread windowThread, driverThread, connectionThread;
};

/// Draws the first frame on the processor, as the renderer would, and hands it to the X server.
class WindowOpening::HeldFrame : public Renderer {
 public:
  explicit HeldFrame(std::shared_ptr<State> state) : state_(std::move(state)) {}

  void Apply(const std::vector<TextureChange>& changes) override { pages_.Apply(changes); }
  void Present(const DrawList& list, PixelSize size, const std::vector<Rect>&) override {
    const std::optional<Picture> frame = DrawOnProcessor(list, size, pages_);
    if (!frame) return;
    std::unique_ptr<XHeldFrame> connection = state_->TakeConnection();
    if (connection && connection->Hold(*frame)) state_->Hold(std::move(connection));
  }

 private:
  std::shared_ptr<State> state_;
  PagePictures pages_;
};

WindowOpening::WindowOpening() : state_(std::make_shared<State>()) {
  Window::ChooseDriver(/*offscreen=*/false);
  // While SDL connects to the display, the driver's libraries load beside it.
  state_->driverThread = std::thread([state = state_] {
    Window::LoadDriver([&] {
      std::unique_lock lock(state->mutex);
      state->changed.wait(lock, [&] { return state->failure || state->stage >= Stage::WindowMade; });
    });
  });
  state_->windowThread = std::thread([state = state_] {
    try {
      auto window = std::make_unique<Window>(
          /*offscreen=*/false,
          [&](const Window::Plan& plan) {
            state->Plan(plan);
            // Once SDL's own connection is there: opened beside it, it now and then held that up by tens
            // of milliseconds. Opened before the window is made, it held that up by a few.
            state->connectionThread = std::thread([state, onX = plan.onX] {
              std::unique_ptr<XHeldFrame> connection = onX ? XHeldFrame::Open() : nullptr;
              const std::scoped_lock lock(state->mutex);
              state->connection = std::move(connection);
              state->connectionTried = true;
              state->changed.notify_all();
            });
          },
          [&](const Window::Made& made) { state->Made(made); });
      window->Release();
      state->Ready(std::move(window));
    } catch (...) {
      state->Fail(std::current_exception());
    }
  });
}

WindowOpening::~WindowOpening() {
  state_->windowThread.join();
  state_->driverThread.join();
  if (state_->connectionThread.joinable()) state_->connectionThread.join();
}

Window::Plan WindowOpening::AwaitPlan() {
  const auto lock = state_->AwaitStage([](Stage stage) { return stage >= Stage::Planned; });
  return state_->plan;
}

Renderer* WindowOpening::FirstFrame(PixelSize size) {
  const std::scoped_lock lock(state_->mutex);
  const bool early =
      !state_->failure && state_->plan.onX && size == state_->plan.size &&
      (state_->stage == Stage::Planned || (state_->stage == Stage::WindowMade && state_->made_.size == size));
  if (!early || firstFrame_) return nullptr;
  firstFrame_ = std::make_unique<HeldFrame>(state_);
  return firstFrame_.get();
}

std::unique_ptr<Window> WindowOpening::Take(bool wait) {
  const auto lock = state_->AwaitStage([wait](Stage stage) { return !wait || stage == Stage::ContextReady; });
  return std::move(state_->window);
}

WindowOpening::Stage WindowOpening::stage() const {
  const std::scoped_lock lock(state_->mutex);
  return state_->stage;
}

}  // namespace engine
