/*
 * Tries number and text helpers on edge values, turns a scene object towards a point, and calls a
 * chain of delegates. Each test builds its own objects, so none depends on what another left
 * behind.
 */
#include "support/hosted_test.h"
#include "util/constants.h"
#include "util/delegate_manager.h"
#include "util/language_constant_utils.h"
#include "util/math_utils.h"
#include "util/scene_utils.h"
#include "util/string_utils.h"
#include "util/wait.h"

using Util::MathUtils, Util::SceneUtils, Util::StringUtils;

namespace {

using ToolkitTest = HostedTest;

TEST_F(ToolkitTest, ArithmeticAndStrings) {
  EXPECT_EQ(MathUtils::NextPower(-10), 16);
  EXPECT_EQ(MathUtils::NextPower(16), 16);
  // A zero among the numbers gives -1, not the 18 that mathematics would allow.
  EXPECT_EQ(MathUtils::GCD({0, 18}), -1);
  EXPECT_EQ(MathUtils::LCM({100'000, 300'000}), 300'000);
  EXPECT_EQ(MathUtils::ToThePowerOf(-3, 5), -243);
  EXPECT_THROW(MathUtils::ToThePowerOf(0, 0), std::domain_error);
  EXPECT_EQ(StringUtils::SpaceFree(" a\t\vb\r\n"), "a\vb");
  EXPECT_EQ(StringUtils::ColoredString("abc", Color::Rgb(0xFF000A)), "<color=#FF000AFF>abc</color>");
}

TEST_F(ToolkitTest, TurnsAtItsPaceWhateverItsParentDoes) {
  const Ref<SceneObject> parent = SceneObject::Create("parent"), arrow = SceneObject::Create("arrow", parent);
  parent->rect().SetEulerAngles({0, 0, 30});
  const Vec2 left = arrow->rect().position() - Vec2(100, 0);
  // One call turns 10 degrees: 600 a second for a sixtieth of a second. The angle is local, so it
  // ends at 60, which with the parent's 30 makes 90. Twenty more calls do not overshoot.
  SceneUtils::LookTowardsUI(*arrow, left, 600);
  EXPECT_NEAR(arrow->rect().eulerAngles().z, 10, 0.01);
  for (int i = 0; i < 20; ++i) SceneUtils::LookTowardsUI(*arrow, left, 600);
  EXPECT_NEAR(arrow->rect().eulerAngles().z, 60, 0.01);
}

TEST_F(ToolkitTest, AFocusMethodCanBeListedOnlyOnce) {
  struct Ear : Tracked {
    void Hear(bool) { ++heard; }
    int heard = 0;
  } first, second;
  CustomDelegates::OnApplicationFocusListener chain;
  DelegateManager::AddDelegate(chain, &first, &Ear::Hear, true);
  DelegateManager::AddDelegate(chain, &second, &Ear::Hear, true);
  // Added again with false, second is listed twice and hears one call twice, while first has lost
  // its place.
  DelegateManager::AddDelegate(chain, &second, &Ear::Hear, false);
  chain(true);
  EXPECT_EQ(std::pair(first.heard, second.heard), std::pair(0, 2));
}

}  // namespace
