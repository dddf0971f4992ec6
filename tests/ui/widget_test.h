// A fixture that builds widgets from a few lines of template, and drives them with the pointer.
#pragma once

#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "support/driver.h"
#include "support/packed_assets.h"

struct WidgetTest : testing::Test, Driver {
  /// Below an object that fills the screen.
  Ref<SceneObject> build(const std::string& xml) {
    root = assets.Build(R"(<Object name="root" at="fill">)" + xml + "</Object>");
    step(2);
    return root->child(0);
  }
  /// Hidden or not.
  template <class T>
  Ref<T> the() const {
    return root->GetInChildren<T>(/*includeInactive=*/true);
  }
  static Vec2 middle() { return Screen::Size() / 2.0f; }

  PackedAssets assets;
  Ref<SceneObject> root;
};
