/*
 * Runs objects, components and routines frame by frame under a TestEngine, and checks the order of
 * their notifications, the frames in which routines resume and the time of the next work. The
 * components write to a list they share with the fixture, and Heard takes what is there and leaves
 * it empty, so an expectation covers what came since the last look. The tests move the engine on
 * with app.step or app.runFor; those that are not about starting use MakeStarted to get the first
 * notifications out of the way.
 */
#include <atomic>

#include <gmock/gmock.h>

#include "support/test_engine.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Notes = std::shared_ptr<std::vector<std::string>>;

// Puts its object's name before each note, so that one list shows the order across several
// objects. `notes` must be set before anything is noted.
class Witness : public Component {
 public:
  void Note(const std::string& what) { notes->push_back(object().name() + " " + what); }

  // Runs up to its first wait as soon as it is started, so 0 is noted at once; each number after
  // that stands for one resumption.
  Routine Count(Wait wait) {
    for (int i = 0;; ++i) {
      Note(std::to_string(i));
      co_yield wait;
    }
  }

  // The body runs on after DestroyNow until its next co_yield, so component and routine must last
  // that long. It must not be resumed after that.
  Routine DestroySelf() {
    co_yield Wait::NextFrame();
    object().DestroyNow();
    Note("went on");
    co_yield Wait::NextFrame();
    Note("was resumed");
  }

  // Following an empty Ref throws, so this fails when it is first resumed and not when it is
  // started.
  static Routine Fail() {
    co_yield Wait::NextFrame();
    Ref<SceneObject>()->SetActive(true);
  }

  // The outer routine waits for the inner one to end; as that fails, the note is not reached.
  Routine NestAFailure() {
    co_yield Fail();
    Note("went on");
  }

  Notes notes;

 protected:
  void OnCreate() override { Note("created"); }
  void OnEnable() override { Note("enabled"); }
  void Start() override { Note("started"); }
  void OnDisable() override { Note("disabled"); }
  void OnDestroy() override { Note("destroyed"); }
};

/// Notes each of its updates, and rests after one once it is tired.
class Ticker : public Component {
 public:
  Notes notes;
  bool tired = false;

 protected:
  void Update() override {
    notes->push_back(object().name());
    if (tired) Rest();
  }
};

class SceneTest : public testing::Test {
 protected:
  Ref<Witness> Make(const std::string& name, const Ref<SceneObject>& parent = nullptr) {
    auto witness = std::make_unique<Witness>();
    // Set before the component is added, so that a notification sent while adding has a list to go
    // to.
    witness->notes = notes;
    return static_cast<Witness&>(SceneObject::Create(name, parent)->Add(std::move(witness)));
  }
  Ref<Witness> MakeStarted(const std::string& name) {
    const Ref<Witness> witness = Make(name);
    app.step();
    notes->clear();
    return witness;
  }
  std::vector<std::string> Heard() { return std::exchange(*notes, {}); }

  Notes notes = std::make_shared<std::vector<std::string>>();
  TestEngine app;
};

TEST_F(SceneTest, NotificationsFollowTheTree) {
  const Ref<SceneObject> panel = SceneObject::Create("panel");
  panel->SetActive(false);
  const Ref<Witness> outer = Make("outer", panel);
  const Ref<Witness> inner = Make("inner", outer->object());
  // In a hidden tree even OnCreate waits until the tree is shown.
  EXPECT_THAT(Heard(), IsEmpty());

  panel->SetActive(true);
  // Both are created before either is enabled, the parent first each time, so OnEnable can count
  // on the others' OnCreate.
  EXPECT_THAT(Heard(), ElementsAre("outer created", "inner created", "outer enabled", "inner enabled"));
  // Disabled before its first frame, the inner one does not start, nor is it disabled a second
  // time when it is destroyed.
  inner->SetEnabled(false);
  app.step(2);
  EXPECT_THAT(Heard(), ElementsAre("inner disabled", "outer started"));

  panel->Destroy();
  // Destroy leaves the object alive until the next step, and references to it hold until then.
  EXPECT_TRUE(inner);
  app.step();
  EXPECT_THAT(Heard(), ElementsAre("outer disabled", "outer destroyed", "inner destroyed"));
  EXPECT_FALSE(inner);
  EXPECT_THROW(inner->Note(""), engine::DeadReference);
}

TEST_F(SceneTest, AComponentMayDestroyItsObjectInARoutineOrAnEvent) {
  const Ref<Witness> a = MakeStarted("a");
  a->StartRoutine(a->DestroySelf());
  app.step(3);
  EXPECT_THAT(Heard(), ElementsAre("a disabled", "a destroyed", "a went on"));

  const Ref<Witness> b = MakeStarted("b");
  Event<int> event;
  // A plain pointer, since a Ref to a destroyed component throws when it is followed.
  event += Bind(b, [self = b.get(), &event] {
    // This clears the event while it is calling its handlers: the running one must be able to
    // finish, and the second must not be called.
    event = nullptr;
    self->object().DestroyNow();
    self->Note("went on");
  });
  event += Bind(b, &Witness::Note, "was called again");
  event(1);
  app.step();
  EXPECT_THAT(Heard(), ElementsAre("b disabled", "b destroyed", "b went on"));
}

TEST_F(SceneTest, EachWaitTakesItsFrames) {
  const std::pair<Wait, size_t> resumptionsInASecond[] = {
      {Wait::NextFrame(), 60},  {Wait::EndOfFrame(), 60},     {Wait::FixedStep(), 25},
      {Wait::Seconds(0.25), 2}, {Wait::RealSeconds(0.25), 4}, {Wait::While([] { return true; }), 0},
  };
  // At half speed a second of real time holds 0.5 s of game time: a game wait of 0.25 s ends 0.5 /
  // 0.25 = 2 times, a real one 1 / 0.25 = 4 times, and 25 fixed steps are 0.02 s of game time
  // each.
  Clock::SetTimeScale(0.5f);
  for (const auto& [wait, expected] : resumptionsInASecond) {
    const Ref<Witness> host = MakeStarted("host");
    const RoutineHandle routine = host->StartRoutine(host->Count(wait));
    EXPECT_THAT(Heard(), ElementsAre("host 0"));
    app.runFor(1);
    EXPECT_EQ(Heard().size(), expected) << static_cast<int>(wait.kind);
    // Left running, this routine would add its notes to those of the next wait.
    routine.Stop();
  }
}

TEST_F(SceneTest, TheAppSleepsUntilAWaitIsDue) {
  Clock::SetTimeScale(0.5f);
  const Ref<Witness> host = MakeStarted("host");
  EXPECT_EQ(app.engine().NextWork(), INFINITY) << "a component without updates";
  for (const Wait& wait : {Wait::NextFrame(), Wait::EndOfFrame(), Wait::FixedStep(), Wait::Seconds(0.25),
                           Wait::RealSeconds(0.25), Wait::Seconds(1.0 / 60), Wait::RealSeconds(0.05)}) {
    const RoutineHandle routine = host->StartRoutine(host->Count(wait));
    Heard();
    for (int frame = 0; frame < 90; ++frame) {
      const double next = app.engine().NextWork();
      app.step();
      // NextWork was asked before the step, so it must name the time of each resumption, neither
      // missing one nor waking the app for nothing. The 1e-9 allows for rounding.
      EXPECT_EQ(!Heard().empty(), next <= Clock::RealTime() + 1e-9)
          << "a wait of kind " << static_cast<int>(wait.kind) << " in frame " << frame;
    }
    routine.Stop();
  }

  // Only what another thread does ends this one, and it wakes the app.
  std::atomic<bool> ready = false;
  const RoutineHandle woken = host->StartRoutine(host->Count(Wait::UntilWoken([&] { return bool(ready); })));
  app.step();
  EXPECT_EQ(app.engine().NextWork(), INFINITY);
  ready = true;
  // No frame was stepped since `ready` changed: NextWork asks the condition itself, and 0 means at
  // once.
  EXPECT_EQ(app.engine().NextWork(), 0);
  Clock::SetTimeScale(0);
  EXPECT_EQ(host->StartRoutine(host->Count(Wait::Seconds(1))).running(), true);
  // Otherwise the first routine's wait would count as work and hide what the stopped clock does.
  ready = false;
  app.step();
  EXPECT_EQ(app.engine().NextWork(), INFINITY) << "game time stands still";
  Clock::SetTimeScale(1);
}

TEST_F(SceneTest, AnObjectKeepsItsComponentsInOrderPastThoseItHoldsItself) {
  const Ref<SceneObject> object = SceneObject::Create("object");
  std::vector<Ref<Ticker>> added;
  const auto add = [&] {
    added.push_back(object->Add<Ticker>());
    // Setting it after adding is soon enough, as a Ticker uses it in Update alone.
    added.back()->notes = notes;
  };
  const auto owned = [&] {
    std::vector<const Component*> components;
    for (const auto& component : object->ownedComponents()) components.push_back(component.get());
    return components;
  };
  for (int count = 0; count < 4; ++count) add();
  added[0]->RemoveNow();
  added[2]->RemoveNow();
  add();
  // Of 0 to 3, 0 and 2 went; 4 comes last and does not take a place that was freed.
  EXPECT_THAT(owned(), ElementsAre(added[1].get(), added[3].get(), added[4].get()));
  EXPECT_EQ(object->Get<Ticker>(), added[1]);
  app.step();
  EXPECT_EQ(Heard().size(), 3u) << "each that stays is updated once";
  object->DestroyNow();
  app.step();
  EXPECT_TRUE(std::ranges::none_of(added, [](const Ref<Ticker>& ticker) { return bool(ticker); }));
}

TEST_F(SceneTest, ARestingComponentIsPassedByUntilItWakesAndThenHearsItsTurnAgain) {
  const auto make = [&](const std::string& name) {
    const Ref<Ticker> ticker = SceneObject::Create(name)->Add<Ticker>();
    ticker->notes = notes;
    return ticker;
  };
  const Ref<Ticker> a = make("a"), b = make("b"), c = make("c");
  app.step();
  EXPECT_THAT(Heard(), ElementsAre("a", "b", "c"));
  a->Rest();
  // b rests at the end of its own update, so it is heard once more in this step and not in the
  // next.
  b->tired = true;
  app.step();
  EXPECT_THAT(Heard(), ElementsAre("b", "c"));
  app.step();
  EXPECT_THAT(Heard(), ElementsAre("c"));
  EXPECT_EQ(app.engine().NextWork(), 0);
  c->Rest();
  app.step();
  EXPECT_THAT(Heard(), IsEmpty());
  EXPECT_EQ(app.engine().NextWork(), INFINITY) << "what rests keeps the app awake no more";

  b->tired = false;
  c->Wake();
  a->Wake();
  b->Wake();
  app.step();
  EXPECT_THAT(Heard(), ElementsAre("a", "b", "c")) << "in the order they were made, whatever woke first";
}

TEST_F(SceneTest, ARoutineDiesWithItsHiddenHostOrItsOwnObject) {
  const Ref<Witness> host = MakeStarted("host");
  const Ref<Witness> guest = MakeStarted("guest");
  const RoutineHandle own = host->StartRoutine(host->Count(Wait::NextFrame()));
  host->object().SetActive(false);
  // Starting a routine on a hidden host is no error, but gives a handle that is not running.
  EXPECT_FALSE(host->StartRoutine(host->Count(Wait::NextFrame())).running());
  host->object().SetActive(true);
  // Showing the host again does not bring back what hiding it ended.
  EXPECT_FALSE(own.running());

  // The host runs the routine, but its body belongs to the guest, so it must end with either of
  // them.
  const RoutineHandle hosted = host->StartRoutine(guest->Count(Wait::NextFrame()));
  guest->object().DestroyNow();
  Heard();
  app.step(2);
  EXPECT_FALSE(hosted.running());
  EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(SceneTest, AFailingInnerRoutineEndsOnlyItsOwnCaller) {
  const Ref<Witness> host = MakeStarted("host");
  host->StartRoutine(host->NestAFailure());
  host->StartRoutine(host->Count(Wait::NextFrame()));
  app.step();
  // "host 0" was noted at the start and "host 1" in the step, so the failure did not stop the
  // other routine on the same host.
  EXPECT_THAT(Heard(), ElementsAre("host 0", "host 1"));
  EXPECT_THAT(app.takeErrors(), ElementsAre(HasSubstr("SceneObject")));
}

TEST_F(SceneTest, RectanglesFollowAnchorsPivotsAndTurns) {
  const Ref<SceneObject> parent = SceneObject::Create("parent");
  parent->rect().SetSize({400, 200});
  parent->rect().SetPosition({500, 500});
  LayoutRect& child = SceneObject::Create("child", parent)->rect();
  child.Fill();
  child.SetInsetAndSize(LayoutRect::Edge::Right, 10, 50);
  // The parent is centred on (500, 500) and spans x from 300 to 700. An inset of 10 puts the
  // child's right edge at 690 and its width of 50 the left at 640; in height it still fills the
  // parent.
  EXPECT_EQ(child.worldBounds(), (Rect{{640, 400}, {690, 600}}));

  parent->rect().SetEulerAngles({0, 180, 0});
  // The child's middle, x = 665, lies 165 right of the parent's; half a turn about the upright
  // axis puts it 165 to the left, at 335.
  EXPECT_NEAR(child.position().x, 335, 0.01);
}

}  // namespace
