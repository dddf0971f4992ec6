/*
 * Tests the animators that move, scale, fade and slide an object, by running frames and then
 * reading its position and the order of the end actions. The fixture holds one object with a
 * CommonAnimationNew on it; AddMove gives that a track along x, and Note makes actions that write
 * their name to notes. As notes gather over a whole test, a later check also sees what earlier
 * plays left there.
 */
#include <gmock/gmock.h>

#include "support/test_engine.h"
#include "ui/widgets/common_animation_new.h"
#include "ui/widgets/switch_animation.h"

using testing::ElementsAre, testing::ElementsAreArray;
using testing::HasSubstr;

class Animators : public testing::Test, public TestEngine {
 protected:
  Action Note(std::string what) {
    return Bind(this, [this, what] { notes.push_back(what); });
  }
  CommonAnimationPoint& AddMove(float from, float to, float seconds, std::string name) {
    animator->point = true;
    CommonAnimationPoint& track = animator->pointAnimationList.emplace_back();
    track.pointList = {{from, 0, 0}, {to, 0, 0}};
    track.playTime = seconds;
    track.endAction = Note(name);
    return track;
  }
  float x() const { return object->rect().localPosition().x; }

  std::vector<std::string> notes;
  Ref<SceneObject> object = SceneObject::Create("animated", SceneObject::Create("canvas"));
  Ref<CommonAnimationNew> animator = object->Add<CommonAnimationNew>();
};

TEST_F(Animators, ListsPlaySideBySideAndTheLastEndActionWaitsForAll) {
  AddMove(0, 100, 0.2f, "out");
  AddMove(100, 50, 0.4f, "back");
  animator->alpha = true;
  CommonAnimationAlpha& fade = animator->alphaAnimationList.emplace_back();
  fade.alphaList = {0, 1};
  fade.playTime = 0.3f;
  fade.endAction = Note("fade");
  animator->lastEndAction = Note("last");
  animator->isDisappear = true;

  animator->PlayAll();
  // The first alpha is applied by PlayAll itself, before a frame has run.
  EXPECT_EQ(object->Get<CanvasGroup>()->alpha(), 0);
  runFor(0.4);
  EXPECT_FALSE(object->Get<CanvasGroup>());
  EXPECT_NEAR(x(), 75, 4);
  runFor(0.3);
  EXPECT_THAT(notes, ElementsAre("out", "fade", "back", "last"));
  // With isDisappear set, the object is destroyed after the last action, and the Ref to it then
  // reads as null.
  EXPECT_FALSE(object);
}

// Tracks of no length end one to a step, so eight steps give eight notes. The track at the turn
// plays twice, once in each direction, and "last" is never called.
TEST_F(Animators, APingPongLoopReversesItsTracksAndNeverEnds) {
  for (const char* name : {"1", "2", "3"}) AddMove(0, 1, 0, name);
  animator->isLoop = animator->isPingPong = true;
  animator->lastEndAction = Note("last");
  animator->PlayPoint();
  step(8);
  EXPECT_THAT(notes, ElementsAre("1", "2", "3", "3", "2", "1", "1", "2"));
}

TEST_F(Animators, ANewPlayRunsBesideTheOneBeforeButAnInterruptedOneEndsQuietly) {
  AddMove(0, 100, 0.5f, "first");
  AddMove(0, -100, 0.5f, "second");
  animator->lastEndAction = Note("last");
  const struct {
    const char* name;
    std::function<void()> interrupt;
    std::vector<std::string> notes;
  } cases[] = {
      {"nothing", [] {}, {"first", "second", "last"}},
      {"a stop", [&] { animator->Stop(); }, {"second", "last"}},
      {"hiding", [&] { object->SetActive(false), object->SetActive(true); }, {"second", "last"}},
  };
  for (const auto& [name, interrupt, expected] : cases) {
    SCOPED_TRACE(name);
    notes.clear();
    animator->PlayPoint(0);
    runFor(0.2);
    interrupt();
    animator->PlayPoint(1);
    runFor(0.2);
    // The expected notes hold one name for each play still running, and "last": three notes mean
    // two plays, two mean one.
    EXPECT_EQ(animator->currentPlayingCount(), static_cast<int>(expected.size()) - 1);
    runFor(0.8);
    EXPECT_THAT(notes, ElementsAreArray(expected));
    // The second play starts 0.2 seconds after the first and so ends after it, which leaves its
    // own end point.
    EXPECT_EQ(x(), -100);
    EXPECT_FALSE(animator->IsPlaying());
  }
}

TEST_F(Animators, AnEndActionMayHideOrClearItsAnimator) {
  animator->lastEndAction = Note("last");
  AddMove(0, 100, 0.1f, "").endAction = Bind(object, &SceneObject::SetActive, false);
  animator->PlayAll();
  runFor(0.2);
  // Hiding the object in a track's end action does not hold back the last action.
  EXPECT_THAT(notes, ElementsAre("last"));

  object->SetActive(true);
  animator->pointAnimationList[0].endAction = Bind(animator, &CommonAnimationNew::Clear);
  AddMove(0, 1, 0.1f, "cleared");
  animator->PlayAll();
  runFor(0.5);
  // The one "last" is from the first half: Clear drops both the track that was to follow and the
  // last action.
  EXPECT_THAT(notes, ElementsAre("last"));
}

// With game time stopped, the delay of 0.5 seconds still passes, and the track waits at its start,
// which is 70 because it runs backwards. Thirty steps of game time then cover half of the way to
// 10, so x is 40, and the steps after Pause add nothing.
TEST_F(Animators, DelaysTakeRealTimeAndMotionTakesGameTime) {
  CommonAnimationPoint& track = AddMove(10, 70, 1, "end");
  track.delayTime = 0.5f;
  track.foward = false;
  Clock::SetTimeScale(0);
  animator->PlayAll();
  step(60);
  EXPECT_EQ(x(), 70);
  Clock::SetTimeScale(1);
  step(30);
  animator->Pause();
  step(30);
  EXPECT_NEAR(x(), 40, 0.01);
}

TEST_F(Animators, TheSimpleAnimatorSkipsStillChannelsAndSurvivesAFailingEndAction) {
  const auto simple = object->Add<CommonAnimation>();
  simple->point = simple->scale = true;
  simple->pointList = {Vec3(5), Vec3(5)};
  simple->scaleList = {Vec3(0), Vec3(2), Vec3(1)};
  simple->scaleTime = 0.3f;
  simple->lastEndAction = Note("last");
  simple->Play();
  runFor(0.4);
  // Both points are the same, so the move is skipped and x stays 0 instead of going to 5.
  EXPECT_EQ(x(), 0);
  EXPECT_THAT(notes, ElementsAre("last"));

  simple->scaleEndAction = [] { throw std::runtime_error("broken"); };
  simple->Play();
  runFor(0.4);
  EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("broken")));
  // The error is reported, and the failed play does not call "last" a second time.
  EXPECT_THAT(notes, ElementsAre("last"));
}

TEST_F(Animators, ASwitchSlidesInOvershootsAndGoesOnWhileHidden) {
  const auto slide = object->Add<UISwitchAnimation>();
  slide->enterAnimationType = slide->exitAnimationType = NodeSwitchAnimationType::MoveFromLeft;
  slide->enterAnimationTime = slide->exitAnimationTime = 0.3f;
  slide->elasticAnimation = true;
  slide->endAction = Note("end");

  slide->PlayEnterAnimation(Note("entered"));
  EXPECT_EQ(x(), -Screen::Width());
  // Coming from the left, x is above 0 only in the overshoot, so the object is hidden in the
  // middle of its slide.
  runUntil([&] { return x() > 0; });
  object->SetActive(false);
  runFor(0.3);
  EXPECT_EQ(x(), 0);
  slide->PlayExitAnimation(Note("left while hidden"));
  // No frame runs after the exit is asked for, so a hidden object finishes it at once. On
  // entering, endAction comes before the caller's action; here it comes after.
  EXPECT_THAT(notes, ElementsAre("end", "entered", "left while hidden", "end"));
}

TEST_F(Animators, AWindowStepsAsideOnlyForOneThatSlidesSideways) {
  const auto below = object->Add<UISwitchAnimation>();
  const auto above = SceneObject::Create("above")->Add<UISwitchAnimation>();
  const auto stepAside = [&](NodeSwitchAnimationType exit, bool isOpen) {
    above->exitAnimationType = exit;
    below->PlayAnimMoveHalf(isOpen, above, below);
    runFor(1.1);
    return x();
  };
  EXPECT_EQ(stepAside(NodeSwitchAnimationType::Zoom, true), 0);
  EXPECT_EQ(stepAside(NodeSwitchAnimationType::MoveFromRight, true), -Screen::Width() / 4);
  // Starts from the quarter of a screen that the check before left, so these checks depend on
  // their order.
  EXPECT_EQ(stepAside(NodeSwitchAnimationType::MoveFromRight, false), 0);
}
