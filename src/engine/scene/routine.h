// Routines: work spread over frames, written as a coroutine and hosted by a component.
//
//   Routine Banner::Blink(int times) {
//     for (int i = 0; i < times; ++i) {
//       light->SetActive(i % 2 == 0);
//       co_yield Wait::Seconds(0.2);
//     }
//   }
//   StartRoutine(Blink(6));
//
// A routine ends for good when its host is hidden or destroyed. One that is a method also ends with its
// own object, whoever hosts it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/ref.h"

namespace engine {

struct RoutineTask;

/// Names a started routine, to stop it or to wait for it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}

  bool running() const;
  /// Harmless when the routine is over or never started.
  void Stop() const;

 private:
  std::weak_ptr<RoutineTask> task_;
};

/// What a routine waits for. Only `EndOfFrame` can end within the frame that began it.
struct Wait {
  enum class Kind : uint8_t { NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, UntilWoken };

  static Wait NextFrame() { return {Kind::NextFrame}; }
  /// After layout and drawing. Asked for during the end of a frame, it waits for the end of the next.
  static Wait EndOfFrame() { return {Kind::EndOfFrame}; }
  static Wait FixedStep() { return {Kind::FixedStep}; }
  /// Game time, which follows the time scale.
  static Wait Seconds(double seconds) { return {Kind::Seconds, seconds}; }
  static Wait RealSeconds(double seconds) { return {Kind::RealSeconds, seconds}; }
  static Wait Until(std::function<bool()> condition) { return {Kind::Until, 0, std::move(condition)}; }
  static Wait While(std::function<bool()> condition) { return Until(std::not_fn(std::move(condition))); }
  /// As `Until`, for a condition that only the frames' own work, or another thread that then calls
  /// `MainThread::Wake`, can make true. The app may sleep while it waits.
  static Wait UntilWoken(std::function<bool()> condition) {
    return {Kind::UntilWoken, 0, std::move(condition)};
  }

  Kind kind = Kind::NextFrame;
  double seconds = 0;
  std::function<bool()> condition;
};

/// A routine that has not started. Hand it to `StartRoutine`, or `co_yield` it to run it inside another.
class [[nodiscard]] Routine {
 public:
  struct Promise;
  using Frame = std::coroutine_handle<Promise>;

  explicit Routine(Frame frame = nullptr) : frame_(frame) {}
  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    std::swap(frame_, other.frame_);
    return *this;
  }
  ~Routine() {
    if (frame_) frame_.destroy();
  }

  Frame frame() const { return frame_; }

 private:
  Frame frame_;
};

struct Routine::Promise {
  Promise() = default;
  template <std::derived_from<Tracked> Self, class... Args>
  explicit Promise(const Self& self, const Args&...) : owner(self.lifeline()) {}

  Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { failure = std::current_exception(); }

  std::suspend_always yield_value(Wait next) {
    wait = std::move(next);
    return {};
  }
  std::suspend_always yield_value(Routine next) {
    inner = std::move(next);
    return {};
  }
  std::suspend_always yield_value(RoutineHandle other) {
    return yield_value(Wait::While([other = std::move(other)] { return other.running(); }));
  }

  std::optional<Lifeline> owner;
  Wait wait;
  Routine inner;
  std::exception_ptr failure;
};

namespace detail {

/// A reference is safe only as the first parameter, and only to something whose end the routine can see.
template <class First = int, class... Rest>
constexpr bool kSafeRoutineParameters =
    (!std::is_reference_v<Rest> && ...) &&
    (!std::is_reference_v<First> || std::is_convertible_v<std::remove_cvref_t<First>*, Tracked*>);

}  // namespace detail
}  // namespace engine

template <class... Parameters>
struct std::coroutine_traits<engine::Routine, Parameters...> {
  static_assert(engine::detail::kSafeRoutineParameters<Parameters...>,
                "a routine takes its arguments by value, is no lambda, and is a method only of a Tracked");
  using promise_type = engine::Routine::Promise;
};
