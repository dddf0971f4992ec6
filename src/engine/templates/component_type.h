// The register of components that templates can name.
#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/component.h"

namespace engine {

class FieldReader;

/// Each original's counterpart in a copy that is being made.
using Counterparts = std::unordered_map<const Tracked*, Tracked*>;

struct ComponentType {
  /// Null when there is no such type.
  static const ComponentType* Named(std::string_view name);
  static const ComponentType* Of(const Component& component);
  static bool Register(std::string_view name, std::type_index type, ComponentType functions);

  std::unique_ptr<Component> (*create)();
  void (*read)(Component&, FieldReader&);
  void (*copy)(const Component& from, Component& to, const Counterparts&);
};

}  // namespace engine
