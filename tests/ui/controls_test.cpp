/*
 * Tests tabs, switches, click and drag receivers, frame animations and a few small visual widgets.
 * A test builds its scene from XML, drives it by the pointer or by direct calls, lets frames run,
 * and reads back positions, visibility, pixels or the actions heard. Widgets are fetched by name
 * with find and get, or by type with the, where the scene holds one of that type.
 */
#include "ui/widget_test.h"
#include "ui/widgets/bar_slide.h"
#include "ui/widgets/event_receivable.h"
#include "ui/widgets/pointer_listener.h"
#include "ui/widgets/ring_loading.h"
#include "ui/widgets/sequence_animation.h"
#include "ui/widgets/tab.h"
#include "ui/widgets/toogle_button.h"

using testing::ElementsAre, testing::HasSubstr, testing::IsEmpty;

namespace {

using Controls = WidgetTest;

TEST_F(Controls, ATabShowsItsPageAndDrawsTheUnderline) {
  build(R"(<TabGroup name="tabs" size="800 100">
             <BarSlide slider="line" horizontal="true" targetItems="a; b"/>
             <Tab name="a" pos="-200 0" size="200 100" group="tabs" isOn="true" targetPage="pageA"><Image/></Tab>
             <Tab name="b" pos="200 0" size="200 100" group="tabs" targetPage="pageB"><Image/></Tab>
             <Object name="line" pos="0 -50"/><Object name="pageA"/><Object name="pageB"/>
           </TabGroup>)");
  runFor(0.5);
  // The line takes its x from the selected tab and keeps its own y of -50. The wait lets its slide
  // end first.
  EXPECT_EQ(find("line")->rect().localPosition(), Vec3(-200, -50, 0));
  EXPECT_FALSE(isShown("pageB"));
  tap("b");
  runFor(0.5);
  EXPECT_EQ(find("line")->rect().localPosition(), Vec3(200, -50, 0));
  EXPECT_TRUE(isShown("pageB") && !isShown("pageA"));
  EXPECT_EQ(the<TabGroup>()->currentSelectTab, get<Tab>("b"));
}

TEST_F(Controls, ASwitchShowsAValueThatWasSetWhileItWasHidden) {
  const Ref<SceneObject> object = build(R"(<ToogleButton name="switch">
      <CommonAnimationNew name="bg" color="true"/>
      <CommonAnimationNew name="bar" point="true">
        <pointAnimationList><track pointList="-32 0; 32 0" playTime="0.15"/></pointAnimationList>
      </CommonAnimationNew>
    </ToogleButton>)");
  // Lets 0.3 seconds pass before it reads, twice the track's 0.15, so the knob is at rest at one
  // of its ends.
  const auto knob = [&] { return runFor(0.3), find("bar")->rect().localPosition().x; };
  EXPECT_EQ(knob(), -32);
  the<ToogleButton>()->OnClick();
  EXPECT_EQ(knob(), 32);
  object->SetActive(false);
  // Set while hidden, the value has to show once the object is active again, so the knob must not
  // stay at 32.
  the<ToogleButton>()->SetValue(false);
  object->SetActive(true);
  EXPECT_EQ(knob(), -32);
}

TEST_F(Controls, AReceiverCountsClicksAndALongPressCanBlockThem) {
  const Ref<SceneObject> cell = build(R"(<Image name="cell" size="200"/>)");
  std::vector<std::string> heard;
  const auto note = [&](const char* what) {
    return Bind(this, [&heard, what] { heard.emplace_back(what); });
  };
  EventReceivable::OnClick(cell) += note("click");
  EventReceivable::OnMultipleClick(cell, 2) += note("double");
  EventReceivable::OnLongPress(cell) += note("long");
  EventReceivable::BlockOnClickIfOnLongPressTriggered(cell->Get<Image>()) = true;
  // One bit for each of the three kinds of event listened to.
  EXPECT_EQ(int(EventReceivable::EventReceivedTypes(cell)), 1 + 2 + 64);
  // A multiple click needs a count of at least one.
  EXPECT_THROW(EventReceivable::OnMultipleClick(cell, 0), std::out_of_range);

  for (int i = 0; i < 3; ++i) tapAt(middle());
  press(middle());
  runFor(2);
  release();
  // The second tap completes the double click and the third begins a new count, so "double" is
  // heard once. The long hold gives "long", and its release no click, because of the block set
  // above.
  EXPECT_THAT(heard, ElementsAre("click", "click", "double", "click", "long"));
}

TEST_F(Controls, AClickBoundToAButtonThatIsNotThereIsAnErrorUnlessTheButtonIsOptional) {
  const Ref<SceneObject> button = build(R"(<Image name="button" size="200"/>)");
  int clicks = 0;
  const auto count = [&] { return Bind(this, [&clicks] { ++clicks; }); };
  OnClick(button, count());
  tapAt(middle());
  EXPECT_EQ(clicks, 1);

  // An empty OptionalRef is passed over in silence, while the empty Ref below is reported.
  OnClick(OptionalRef<SceneObject>(), count());
  EXPECT_THAT(takeErrors(), IsEmpty());
  // The message names the line of the call, so the call must stay on the very next line, with
  // nothing put between them.
  const int line = __LINE__ + 1;
  OnClick(Ref<SceneObject>(), count());
  EXPECT_THAT(takeErrors(),
              ElementsAre(HasSubstr(fmt::format(
                  "controls_test.cpp:{}: a click is bound to a button that is not there", line))));
}

TEST_F(Controls, AButtonAndAnEntranceRestOnceStillAndMoveAgainEachTime) {
  build(R"(<Image name="floor" at="fill" color="#203040">
             <Image name="button" size="200" color="#808080"><Button/></Image>
             <Image name="fading" at="top-right" size="200" color="#FFFF00"><FadeIn/></Image>
           </Image>)");
  // Lets the entrance finish, so that the picture taken next shows everything at rest. The later
  // pictures are compared with it pixel by pixel.
  runFor(1);
  const std::vector<engine::Pixel> still = Screen::Capture().pixels();
  const Ref<SceneObject> fading = find("fading");
  // The second round shows that the press and the entrance play again after they have once come to
  // rest.
  for (int round = 0; round < 2; ++round) {
    press(reach("button"));
    EXPECT_NE(Screen::Capture().pixels(), still) << "a held button looks pressed, round " << round;
    release();
    runFor(1);
    EXPECT_EQ(Screen::Capture().pixels(), still) << round;
    fading->SetActive(false);
    step();
    fading->SetActive(true);
    step();
    EXPECT_NE(Screen::Capture().pixels(), still) << "the entrance plays again, round " << round;
    runFor(1);
    EXPECT_EQ(Screen::Capture().pixels(), still) << round;
    // Infinity means that no further work is due, so neither widget goes on asking for frames
    // after it has finished.
    EXPECT_EQ(engine().NextWork(), INFINITY) << "nothing keeps the app awake, round " << round;
  }
}

TEST_F(Controls, ADraggedObjectCanLetThePointerThroughToWhereItIsDropped) {
  // The card comes later in the scene and so lies over the bin. Unless it lets the pointer through
  // during the drag, the drop would reach the card and not the bin.
  const Ref<SceneObject> bin = build(R"(<Image name="bin" size="600"/><Image name="card" size="400"/>)");
  bool dropped = false;
  EventReceivable::OnDrop(bin) += Bind(this, [&] { dropped = true; });
  EventReceivable::RayCastNotAllowedWhileDragging(find("card")) = true;
  drag("card", {100, 0});
  EXPECT_TRUE(dropped);
  // Letting the pointer through lasts only as long as the drag; afterwards the card can be hit
  // again.
  EXPECT_TRUE(get<Image>("card")->raycastTarget());
}

TEST_F(Controls, SpriteFramesSwingOrEndOnce) {
  build(
      R"(<SequenceAnimation name="s" SpriteFrames="sliced; sliced; sliced" FPS="100" Loop="true" PingPong="true"/>)");
  const Ref<SequenceAnimation> frames = the<SequenceAnimation>();
  std::string seen;
  for (const int i : {0, 1, 2})
    frames->AddActionAtFrame(i, Bind(this, [&seen, i] { seen += std::to_string(i); }));
  frames->onPlayEndCall = Bind(this, [&] { seen += "."; });
  frames->Play();
  // A second Play must not start a second run beside the first, which would mix more digits into
  // seen.
  frames->Play();
  step(9);
  frames->Loop = false;
  step(9);
  // Each swing shows its end frame twice, as 012, 210, 012. Once Loop is off, the end is told by a
  // single dot, and no frame follows it.
  EXPECT_EQ(seen, "012210012.");
}

TEST_F(Controls, TheLoadingArcNeverJumpsWhenItTurnsRound) {
  build(R"(<RingLoading name="ring"><Image name="loadingIcon" size="100" fill="Radial"/></RingLoading>)");
  const Ref<Image> arc = the<RingLoading>()->loadingIcon;
  const auto midpoint = [&] {
    // Half of the arc's angle: a full ring is two pi, so a fill of 0.25 spans 90 degrees and has
    // its middle at 45 degrees from the top. Direction then adds the turn of the ring itself.
    const float angle = arc->fillAmount() * std::numbers::pi_v<float>;
    return arc->rect().toWorld().Direction({std::sin(angle), std::cos(angle)});
  };
  for (int frame = 0; frame < 300; ++frame) {
    const Vec2 before = midpoint();
    step();
    ASSERT_LT(engine::Length(midpoint() - before), 0.1f) << frame;
  }
}

TEST_F(Controls, SpacesInALabelStopBreakingLines) {
  build(R"(<Text name="label" text="a b  c"><TextNonBreakingSpace enabled="false"/></Text>)");
  // Each space becomes a no-break space, one for one, so the double space stays double. This holds
  // even with the component disabled.
  EXPECT_EQ(the<Text>()->text(), "a\u00A0b\u00A0\u00A0c");
}

}  // namespace
