// The base of plain services of which there is one. The running engine owns the instance.
#pragma once

#include <type_traits>

#include "engine/prelude.h"

namespace Quendo::Collections {

/// `T` is final, has a private constructor without parameters, and befriends `Singleton`. It is `Tracked`,
/// so callbacks can be bound to it and its methods can be routines.
template <class T>
class Singleton : public Tracked {
 public:
  static T& Instance() {
    static_assert(std::is_final_v<T>, "a singleton is final");
    static_assert(!std::is_default_constructible_v<T>, "a singleton's constructor is private");
    return Shared<Holder>().instance;
  }

 private:
  struct Holder {
    Holder() = default;
    T instance;
  };
};

}  // namespace Quendo::Collections

using Quendo::Collections::Singleton;
