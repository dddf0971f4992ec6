// Builds templates with the game's own sprites, clips and fonts.
#pragma once

#include <string>

#include "engine/prelude.h"
#include "util/global_variable_utils.h"

/// The objects of the template at a resource path, not yet in the scene. Null when there is no such
/// template, or when it is damaged, which is logged.
std::unique_ptr<SceneObject> LoadTemplate(const std::string& path);

/// A node's or a page's template, with the sprite bundle that it owns if it comes with one.
struct ScreenTemplate {
  /// Looks at `basePath`, and then in the "Prefab" folder below it. Logs an error when neither has it.
  static ScreenTemplate Load(const std::string& basePath);

  std::unique_ptr<SceneObject> tree;
  BundlePtr sprites;
};

/// The last element of a resource path, without its extension.
std::string NameInPath(const std::string& path);
