// A value on its way between native and managed code.
#pragma once

#include <memory>
#include <ranges>
#include <string>
#include <variant>
#include <vector>

#include "engine/ref.h"

namespace engine {

class ScriptObject;
/// Keeps a managed object, and its domain, alive.
using ScriptObjectPtr = std::shared_ptr<ScriptObject>;

struct ScriptBytes {
  std::string bytes;
};

struct ScriptValue {
  using List = std::vector<ScriptValue>;

  ScriptValue() = default;
  /// Every number is a double, and a protocol message its bytes. What has no managed form arrives as null.
  template <class T>
  ScriptValue(const T& from) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, ScriptBytes> ||
                  std::is_same_v<T, ScriptObjectPtr>) {
      value = from;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      value = static_cast<double>(from);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      value = std::string(std::string_view(from));
    } else if constexpr (std::is_convertible_v<const T&, Ref<Tracked>>) {
      value = Ref<Tracked>(from);
    } else if constexpr (requires { from.SerializePartialAsString(); }) {
      value = ScriptBytes{from.SerializePartialAsString()};
    } else if constexpr (std::ranges::range<T>) {
      value = List(from.begin(), from.end());
    }
  }

  /// Throws when it is of another kind.
  template <class T>
  const T& As() const {
    if (const T* held = std::get_if<T>(&value)) return *held;
    throw std::invalid_argument("a script passed a value of the wrong kind");
  }
  /// Empty for null, and for an object that is gone or of another class.
  template <class T>
  Ref<T> AsRef() const {
    const auto* held = std::get_if<Ref<Tracked>>(&value);
    return held ? held->As<T>() : nullptr;
  }
  bool isTrue() const { return std::holds_alternative<bool>(value) && std::get<bool>(value); }

  std::variant<std::monostate, bool, double, std::string, ScriptBytes, Ref<Tracked>, ScriptObjectPtr, List>
      value;
};

}  // namespace engine
