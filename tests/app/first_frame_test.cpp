// The first frame, drawn by the processor before the GL driver can, looks as the renderer draws it.
#include <algorithm>
#include <cstdlib>

#include <gmock/gmock.h>

#include "engine/render/decode_budget.h"
#include "engine/render/frame_builder.h"
#include "engine/render/processor_frame.h"
#include "engine/scene/scene.h"
#include "engine/shared.h"
#include "engine/storage/settings_store.h"
#include "support/game.h"
#include "util/constant_utils.h"

namespace {

using engine::DrawList;
using engine::Picture;

/// The screen as it is now, drawn by the processor from a draw list and texture pages of its own, made as
/// those of a capture are.
std::optional<Picture> DrawnOnProcessor(engine::PixelSize size) {
  engine::TextureCache textures;
  DrawList list;
  engine::Shared<engine::DecodeBudget>() = {engine::DecodeBudget::kUnlimited};
  engine::BuildFrame(engine::Scene::Current().root(), size, textures, list);
  engine::PagePictures pages;
  pages.Apply(textures.TakeChanges());
  return engine::DrawOnProcessor(list, size, pages);
}

/// How many pixels differ by more than `tolerance` in some channel, and the most any channel differs by.
std::pair<int, int> Differences(const Picture& a, const Picture& b, int tolerance) {
  int beyond = 0, most = 0;
  for (size_t i = 0; i < a.pixels().size(); ++i) {
    const engine::Pixel &p = a.pixels()[i], &q = b.pixels()[i];
    const int worst = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    beyond += worst > tolerance;
    most = std::max(most, worst);
  }
  return {beyond, most};
}

struct ProcessorFrame : GameTest {
  /// The screen drawn by the processor matches the renderer's capture of it.
  void ExpectLikeTheRenderer(const std::string& screen) {
    runFor(1);
    const Picture captured = Screen::Capture();
    const std::optional<Picture> drawn = DrawnOnProcessor(captured.size());
    ASSERT_TRUE(drawn) << screen;
    const auto [beyond, most] = Differences(*drawn, captured, kTolerance);
    EXPECT_EQ(beyond, 0) << screen << ": the most a channel differs by is " << most;
    // Not one colour: the screen was drawn.
    EXPECT_GT(std::ranges::count_if(captured.pixels(), [&](auto p) { return p != captured.pixels()[0]; }),
              1000)
        << screen;
  }

  static constexpr int kTolerance = 3;
};

TEST_F(ProcessorFrame, DrawsRealScreensAsTheRendererDoes) {
  stallNext("/status");
  launch();
  ExpectLikeTheRenderer("the start page");
  releaseStalled();
  waitFor("AgreementNode/btnAngree");
  ExpectLikeTheRenderer("the agreement");
  engine::SettingsStore::SetInt(ConstantUtils::FirstRunKey, 0);
  signIn();
  ExpectLikeTheRenderer("the hub");
}

}  // namespace
