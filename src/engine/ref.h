// Weak handles. Whatever does not own an object holds a Ref to it, which tests false once it is gone.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>

namespace engine {

/// Thrown on using a `Ref` that is empty or whose target is gone.
class DeadReference : public std::logic_error {
 public:
  explicit DeadReference(const std::type_info& type);
};

/// Tells whether one `Tracked` object still lives. Two integers, so copies cost nothing. Main thread only.
class Lifeline {
 public:
  bool alive() const;
  bool operator==(const Lifeline&) const = default;

 private:
  friend class Tracked;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

/// The base of everything that a `Ref` can point at or a callback can be bound to.
class Tracked {
 public:
  Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { Expire(); }

  Lifeline lifeline() const { return lifeline_; }
  /// False from the moment it is destroyed, although its memory may last until the frame is over.
  bool alive() const { return lifeline_.alive(); }

 protected:
  void Expire();

 private:
  Lifeline lifeline_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <std::derived_from<T> U>
  Ref(U* target) : target_(target), lifeline_(target ? target->lifeline() : Lifeline()) {}
  template <std::derived_from<T> U>
  Ref(U& target) : Ref(&target) {}
  template <class U>
    requires(!std::same_as<U, T> && std::derived_from<U, T>)
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  explicit operator bool() const { return lifeline_.alive(); }
  /// The target, or null. Use it at once; never store it.
  T* get() const { return lifeline_.alive() ? target_ : nullptr; }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!lifeline_.alive()) throw DeadReference(typeid(T*));
    return target_;
  }

  /// The same target as a `U`, or an empty handle.
  template <class U>
  Ref<U> As() const {
    return dynamic_cast<U*>(get());
  }

  Lifeline lifeline() const { return lifeline_; }
  /// All dead handles are equal, to each other and to null.
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* target_ = nullptr;
  Lifeline lifeline_;
};

template <class T>
Ref(T*) -> Ref<T>;

/// A template-set `Ref` that a template may leave unset.
template <class T>
class OptionalRef : public Ref<T> {
 public:
  using Ref<T>::Ref;
  OptionalRef(const Ref<T>& other) : Ref<T>(other) {}
};

}  // namespace engine
