/*
 * Runs the interface helpers against a live widget tree and judges them by what the player would
 * get: captured pixels, the object that a touch hits, and the text and bounds of widgets. Timed
 * helpers are started first, and then the clock is run past their end. Content is laid out in
 * units, two of which make a pixel in the long screenshot.
 */
#include "util/ui_utils.h"

#include "engine/input/hit_tester.h"
#include "ui/widget_test.h"
#include "util/rect_transform_extension.h"
#include "util/text_utils.h"

namespace {

using engine::Picture;
using engine::Pixel;
using InterfaceChores = WidgetTest;

constexpr Pixel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(InterfaceChores, ALongScreenshotJoinsItsSlicesWithoutWhatWasHidden) {
  const Ref<SceneObject> content = build(R"(
    <Image name="content" at="fill-top" height="4000" color="#FF0000">
      <Image name="lower" at="fill-bottom" height="1500" color="#0000FF"/>
    </Image>
    <Image name="bar" at="fill"/><Image name="closed" at="fill" active="false"/>)");
  Picture picture;
  // The 4000 units of content become 2000 pixels. The blue part takes the lower 1500 units, or 750
  // pixels, so the colours meet at 1250 and the samples sit just on either side.
  UIUtils::PrintScreenLong(content, 1000 - Screen::Height(), 1000,
                           Bind(this, [&](const Picture& whole) { picture = whole; }),
                           {find("bar"), root->Find("closed")});
  runUntil([&] { return !picture.empty(); });

  ASSERT_EQ(picture.size(), engine::PixelSize(540, 2000));
  for (const int y : {2, 1247}) EXPECT_EQ(picture.at(270, y), kRed) << y;
  for (const int y : {1252, 1997}) EXPECT_EQ(picture.at(270, y), kBlue) << y;
  // The helper brings back what it hid, but an object that was already inactive stays so.
  EXPECT_TRUE(isShown("bar") && !isShown("closed"));
  EXPECT_THROW(UIUtils::SpritTexture(4000, 0), std::invalid_argument);
}

TEST_F(InterfaceChores, AnAttachedCanvasIsDrawnAndHitAboveLaterSiblings) {
  const Ref<SceneObject> under = build(
      R"(<Image name="under" at="fill" color="#FF0000"/><Image name="over" at="fill" color="#0000FF"/>)");
  const auto hit = [] { return engine::HitTester().At(middle())->name(); };
  UIUtils::AttachCanvas(under, 1);
  EXPECT_EQ(hit(), "under");
  EXPECT_EQ(Screen::Capture().at(9, 9), kRed);
  // Without its raycaster the canvas is still drawn on top, but touches go through it to the later
  // sibling.
  UIUtils::SetCanvasRaycaster(under, false);
  EXPECT_EQ(hit(), "over");
  UIUtils::DetachCanvas(under);
  EXPECT_EQ(Screen::Capture().at(9, 9), kBlue);
}

TEST_F(InterfaceChores, AFadedObjectEndsHiddenAndOpaque) {
  const Ref<SceneObject> banner = build(R"(<Image name="banner"/>)");
  UIUtils::DelayDesOrDisObject(banner, 1, /*isDestroy=*/false, /*isFadeOut=*/true);
  runFor(0.5);
  EXPECT_NEAR(banner->Get<CanvasGroup>()->alpha(), 0.5, 0.05);
  runFor(0.6);
  // The fade's CanvasGroup goes too, or the banner would be transparent when it is next shown.
  EXPECT_FALSE(banner->activeSelf() || banner->Get<CanvasGroup>());
}

TEST_F(InterfaceChores, ANumberRollsToItsExactEndAndOutlivesItsText) {
  build(R"(<Text name="gold"/>)");
  int ends = 0;
  const Action end = Bind(this, [&] { ++ends; });
  // A float cannot hold 20000001 and would end at 20000000, so the last value must be written from
  // the whole number.
  TextUtils::NumRollAnimation(the<Text>(), 20000001, "+{0:F0}", end, 5);
  step(51);
  EXPECT_EQ(the<Text>()->text(), "+20000001");
  TextUtils::NumRollAnimation(the<Text>(), 9, 0.5f, "{0}", end);
  // The end is still called when the text dies halfway, so whoever waits for it is not left
  // waiting.
  root->DestroyNow();
  runFor(0.6);
  EXPECT_EQ(ends, 2);
}

TEST_F(InterfaceChores, ClockDigits) {
  // Minutes run past 59, as there is no field for hours: 6000 / 60 = 100.
  EXPECT_EQ(UIUtils::GetTimeStrToMS(6000), "100:00");
  EXPECT_EQ(UIUtils::GetTimeStrToHMS(3725), "01:02:05");
}

TEST_F(InterfaceChores, ARectangleStaysInPlaceWhileItsPivotAndAnchorsChange) {
  using Edges = RectTransformExtension;
  LayoutRect& rect = build(R"(<Object name="box" pos="30 40" size="100 60"/>)")->rect();
  const Rect before = rect.worldBounds();
  EXPECT_THROW(Edges::GetLeft(rect), std::logic_error);
  Edges::SetPivot(rect, 1, std::nullopt);
  // Moving the pivot from the middle to the right edge adds half the width to the position: 30 +
  // 50 = 80.
  EXPECT_EQ(Edges::GetPosX(rect), 80);
  Edges::SetAnchorMax(Edges::SetAnchorMin(rect, 0, std::nullopt), 1, 0.75f);
  // Across stretched anchors the width is not the rectangle's own, so this changes nothing.
  Edges::SetWidth(rect, 5);
  EXPECT_EQ(rect.worldBounds(), before);
  EXPECT_EQ(Edges::GetLeft(rect), before.min.x);
  // The lower corner belongs to the rectangle and the upper one does not.
  EXPECT_TRUE(Edges::Contains(rect, before.min) && !Edges::Contains(rect, before.max));
}

}  // namespace
