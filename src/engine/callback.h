// Callbacks and events that are safe to store: each is bound to an owner and falls silent with it.
//
//   button.onClick = Bind(this, &ShopNode::Buy);
//   model.goldChange += Bind(this, [this](int64_t gold) { Show(gold); });
//
// A lambda with captures does not convert to a Callback by itself, so a bare [this] cannot be stored.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Routine;

/// A function with the life it depends on. Made by `Bind` and `Unowned`; converts to any fitting `Callback`.
template <class Function>
struct Bound {
  std::optional<Lifeline> owner;
  Function function;
};

/// Binds a lambda, or a method of `owner` with its leading arguments, to the life of `owner`.
template <std::derived_from<Tracked> Owner, class Function, class... Leading>
auto Bind(Owner* owner, Function function, Leading... leading) {
  const Lifeline life = owner ? owner->lifeline() : Lifeline();
  if constexpr (std::is_member_function_pointer_v<Function>) {
    auto call = std::bind_front(function, owner, std::move(leading)...);
    return Bound<decltype(call)>{life, std::move(call)};
  } else {
    static_assert(sizeof...(Leading) == 0, "a lambda captures what it needs");
    return Bound<Function>{life, std::move(function)};
  }
}

template <class Owner, class... Rest>
auto Bind(const Ref<Owner>& owner, Rest... rest) {
  return Bind(owner.get(), std::move(rest)...);
}

/// For a lambda that captures only values (numbers, `Ref`s, shared records) and must run whoever is gone.
template <class Function>
Bound<Function> Unowned(Function function) {
  return {std::nullopt, std::move(function)};
}

/// One stored function, or none. The function may take all of `Args` or nothing.
template <class... Args>
class Callback {
  template <class Function>
  static constexpr bool kFits = std::is_invocable_v<Function&, Args...> || std::is_invocable_v<Function&>;

 public:
  Callback() = default;
  Callback(std::nullptr_t) {}

  template <class Function>
    requires kFits<Function>
  Callback(Bound<Function> bound) : owner_(bound.owner), call_(Wrap(std::move(bound.function))) {}

  /// Plain functions and lambdas without captures depend on nothing.
  template <class Function>
    requires(std::is_empty_v<Function> || std::is_pointer_v<Function>) && kFits<Function>
  Callback(Function function) : call_(Wrap(function)) {}

  /// True when a call would run something.
  explicit operator bool() const { return call_ && (!owner_ || owner_->alive()); }
  bool IsBoundTo(const Tracked& owner) const { return owner_ == owner.lifeline(); }

  /// Does nothing when empty or when the owner is gone.
  void operator()(Args... args) const {
    if (!*this) return;
    const auto call = call_;  // The function may replace this very callback.
    (*call)(std::forward<Args>(args)...);
  }

 private:
  using Call = std::function<void(Args...)>;

  template <class Function>
  static std::shared_ptr<const Call> Wrap(Function function) {
    if constexpr (std::is_invocable_v<Function&, Args...>) {
      static_assert(!std::is_same_v<std::invoke_result_t<Function&, Args...>, Routine>, "start the routine");
      return std::make_shared<const Call>(std::move(function));
    } else {
      static_assert(!std::is_same_v<std::invoke_result_t<Function&>, Routine>, "start the routine");
      return std::make_shared<const Call>([inner = std::move(function)](Args...) mutable { inner(); });
    }
  }

  std::optional<Lifeline> owner_;
  std::shared_ptr<const Call> call_;
};

using Action = Callback<>;

/// A list of callbacks, called in the order they were added.
template <class... Args>
class Event {
 public:
  using Handler = Callback<Args...>;

  /// Replaces all handlers; null clears.
  Event& operator=(Handler handler) {
    handlers_.clear();
    *this += std::move(handler);
    return *this;
  }
  Event& operator+=(Handler handler) {
    std::erase_if(handlers_, [](const Handler& old) { return !old; });
    if (handler) handlers_.push_back(std::move(handler));
    return *this;
  }
  /// Makes `method` the one handler of `owner`, for the next call only.
  template <class Owner, class Method>
  void AddOnce(Owner* owner, Method method) {
    Remove(owner);
    *this += Bind(owner, [this, owner, method](Args... args) {
      Remove(owner);
      (owner->*method)(args...);
    });
  }
  /// Removes every handler bound to `owner`.
  void Remove(const Tracked* owner) {
    std::erase_if(handlers_, [owner](const Handler& handler) { return handler.IsBoundTo(*owner); });
  }

  /// True when some handler would run.
  explicit operator bool() const {
    for (const Handler& handler : handlers_) {
      if (handler) return true;
    }
    return false;
  }

  /// Calls a snapshot, so handlers may add, remove or destroy anything.
  void operator()(Args... args) const {
    for (const Handler& handler : std::vector(handlers_)) handler(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
