// Builds scene objects from a template, and copies them. docs/templates.md describes the format.
#pragma once

#include <memory>

#include "engine/templates/field_reader.h"

namespace engine {

/// The objects that `root` describes, not yet in the scene. Throws `TemplateError`.
std::unique_ptr<SceneObject> BuildTemplate(const Element& root, AssetLibrary& assets);

/// Adds a built tree to the scene as the last child of `parent`, or at the top.
Ref<SceneObject> AddToScene(std::unique_ptr<SceneObject> tree, const Ref<SceneObject>& parent = nullptr);

/// A copy of `original` and all below it, as the last child of `parent`. It has the registered components
/// with their template fields; a copy of a hidden object is hidden.
Ref<SceneObject> Instantiate(const SceneObject& original, const Ref<SceneObject>& parent = nullptr);

/// Copies the object that carries `original`, shows the copy, and gives the copy's component.
template <std::derived_from<Component> T>
Ref<T> Spawn(const Ref<T>& original, const Ref<SceneObject>& parent) {
  const Ref<SceneObject> copy = Instantiate(original->object(), parent);
  copy->SetActive(true);
  return copy->Get<T>();
}

}  // namespace engine
