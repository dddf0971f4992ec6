// The toolkit's test fixture: a scene built from a template, played through the real hit test and drawn
// as the window draws it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/shared.h"
#include "support/driver.h"
#include "support/packed_assets.h"

struct Heard {
  std::vector<std::string> events;
};

/// A still screen for a menu to open over: a rounded picture, a mask and a text.
constexpr std::string_view kBeneathAMenu = R"(
             <Image name="picture" at="fill" radius="40" color="#FF8000"/>
             <Image name="disc" at="top-right" size="400" radius="200"><SpriteMask showGraphic="false"/>
               <Image name="inside" at="fill" color="#40C0FF"/>
             </Image>
             <Text name="words" at="bottom-right" font="NumFont" fontSize="60" text="12:34"/>)";

/// A frame shown over a kept veil against the same drawn whole: the driver rounds the tinted texture and the
/// veil otherwise, by a step or two in 255, and a glyph's edge drawn into a texture by one more.
inline void ExpectAsThroughTheVeil(const engine::Picture& shown, const engine::Picture& whole,
                                   const std::string& what) {
  ASSERT_EQ(shown.size(), whole.size());
  int most = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const engine::Pixel a = shown.at(x, y), b = whole.at(x, y);
      most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), 255 - a.a});
    }
  }
  EXPECT_LE(most, 3) << what;
}

class ToolkitTest : public testing::Test, public Driver {
 protected:
  Ref<SceneObject> Build(std::string_view xml) {
    const Ref<SceneObject> root = assets.Build(xml);
    step();
    return root;
  }
  static std::vector<std::string> Events() { return std::exchange(Shared<Heard>().events, {}); }
  Rect BoundsOf(std::string_view path) const { return find(path)->rect().worldBounds(); }
  /// Makes each change in turn, and checks each frame shown after it against the same drawn whole.
  void ExpectEachAsThroughTheVeil(std::span<const std::pair<const char*, std::function<void()>>> changes) {
    for (const auto& [what, change] : changes) {
      change();
      step();
      const engine::Picture shown = Screen::PresentAndRead();
      ExpectAsThroughTheVeil(shown, Screen::Capture(), what);
    }
  }

  /// A menu, a veil and a drawer, over the still screen beneath it; the menu.
  Ref<SceneObject> BuildMenuOverAStillScreen() {
    Build(fmt::format(R"(<Image name="floor" at="fill" color="#203040">{}
             <Object name="menu" at="fill">
               <CanvasGroup name="veil" at="fill" alpha="0.2"><Image color="#1E2235"/></CanvasGroup>
               <Image name="drawer" at="fill-left" width="200" color="#F0E0C0"/>
             </Object>
           </Image>)",
                      kBeneathAMenu));
    return find("menu");
  }

  PackedAssets assets;
};
