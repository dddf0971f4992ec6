/*
 * Plays at random, with a bias towards the unfamiliar. Controls lists what can be pressed right
 * now, LeastTouched draws one of these by how often its kind was touched, and Touch presses it and
 * updates the counts, the trail and the places. SetOut and SolveIfPlaying run scripted errands
 * through Attempt, which swallows their exceptions, so the player may be left on whatever screen
 * it had reached. The random choices come from the Dice it was given, so the order of the draws
 * matters for repeating a run.
 */
#include "support/random_player.h"

#include "account/user_info_model.h"
#include "engine/input/hit_tester.h"
#include "engine/input/input.h"
#include "framework/node_manager.h"
#include "framework/secondary_window.h"
#include "puzzle/tutorial/game_teach.h"
#include "support/player.h"
#include "support/travel.h"
#include "world/level_manager.h"

using engine::Input;
namespace input = engine::input;

namespace {

constexpr size_t kTrailShown = 25;

Ref<GameNode> BoardInPlay() {
  const auto screen = NodeManager::GetLastNode(/*includeInactive=*/false).As<GameNode>();
  return screen && screen->IsBoardInPlay() && !screen->isPause ? screen : nullptr;
}

// Only the name is lowered, so the words must be in lower case. They match anywhere in it: "back"
// also finds "Background".
bool Mentions(const std::string& name, std::initializer_list<const char*> words) {
  const std::string lowered = utf8::ToLower(name);
  return std::ranges::any_of(words,
                             [&](const char* word) { return lowered.find(word) != std::string::npos; });
}

bool IsWayOut(const std::string& name) {
  return Mentions(name,
                  {"close", "back", "leave", "exit", "quit", "sure", "collect", "pause", "home", "guest"});
}

/// It lingers on a screen before it leaves, and seldom shares: a screenshot costs as much as a hundred taps.
int Weariness(const std::string& name) {
  // The result is added to the touch count, which LeastTouched squares: after one touch a share
  // button weighs (1 + 8)² = 81, an ordinary one (1 + 1)² = 4. "share" is tested first and wins
  // over "close".
  return Mentions(name, {"share"}) ? 8 : Mentions(name, {"close", "back", "leave", "mask", "scrim"}) ? 2 : 1;
}

/// The object that a press on `hit` goes to, if any.
Ref<SceneObject> Answering(Ref<SceneObject> hit) {
  while (hit && !hit->Peek<engine::PointerHandler>()) hit = hit->parent();
  return hit;
}

/// "Screen" or "Screen/popup"; empty for what lies over all screens.
std::string PlaceOf(Ref<SceneObject> object) {
  std::string popup;
  for (; object; object = object->parent()) {
    const std::string& name = object->name();
    // The screen test comes first and ends the climb; of the popups passed on the way, only the
    // innermost is kept.
    if (object->Peek<Node>()) return name + popup;
    if (popup.empty() &&
        (object->Peek<SecondaryWindow>() || name.ends_with("Tip") || name.ends_with("Complete")))
      popup = "/" + name;
  }
  return "";
}

}  // namespace

std::vector<RandomPlayer::Control> RandomPlayer::Controls() {
  const engine::HitTester tester;
  std::vector<Control> controls;
  for (const Ref<Graphic>& graphic : engine::Scene::Current().root().GetAllInChildren<Graphic>()) {
    if (!graphic->raycastTarget()) continue;
    // The middle of a scrim lies under its dialog.
    const Rect area = graphic->rect().worldBounds();
    // An area at least as tall as the screen is pressed 2% in from its min corner: at (20, 40) for
    // one of 1000 by 2000 at the origin.
    const Vec2 point = area.size().y >= Screen::Height() ? area.min + area.size() * 0.02f : area.center();
    if (tester.At(point).get() != &graphic->object()) continue;
    const Ref<SceneObject> object = Answering(graphic->object());
    // Consecutive graphics that lead to the same object give one control.
    if (!object || (!controls.empty() && controls.back().object == object)) continue;
    std::string kind = PlaceOf(object) + " " + object->name();
    std::erase_if(kind, [](char letter) { return letter >= '0' && letter <= '9'; });
    controls.push_back({object, point, std::move(kind)});
  }
  return controls;
}

RandomPlayer::Control RandomPlayer::LeastTouched(const std::vector<Control>& controls) {
  std::map<std::string, std::vector<Control>> kinds;
  for (const Control& control : controls) kinds[control.kind].push_back(control);
  std::vector<std::pair<int, std::string>> draws;
  for (const auto& [kind, alike] : kinds) {
    const int weariness = 1 + touches_[kind];
    // The lowest draw wins. A fresh kind draws 1 to 100 and one with three touches 16 to 1600, so
    // worn kinds still get a turn. `controls` must not be empty, as min needs an element.
    draws.emplace_back(weariness * weariness * (1 + dice_.Below(100)), kind);
  }
  return dice_.Pick(kinds[std::ranges::min(draws).second]);
}

void RandomPlayer::Touch(const Control& control) {
  touches_[control.kind] += Weariness(control.object->name());
  // Trail and place are recorded before the press, which may destroy the object; hence the test of
  // the reference after it.
  trail_.push_back(control.object->path());
  if (std::string place = PlaceOf(control.object); !place.empty()) places_.insert(std::move(place));
  game_.press(control.point);
  const Ref<PointerListener> listener = control.object ? control.object->Get<PointerListener>() : nullptr;
  if (listener && listener->onLongPress && dice_.OneIn(2)) game_.runFor(1);
  game_.release();
  if (Input::FocusedField()) FillIn();
}

void RandomPlayer::Tap() {
  const std::vector<Control> controls = Controls();
  if (controls.empty() || dice_.OneIn(30)) return game_.tapAt(Anywhere());
  const Control control = LeastTouched(controls);
  Touch(control);
  // The controls are not listed again, so this lands on whatever the first tap has brought to that
  // point.
  if (dice_.OneIn(8)) game_.tapAt(control.point);
}

void RandomPlayer::FillIn() {
  static const char* kTexts[] = {"WELCOME", "PELMORAVIP", "LASTYEAR", "<color=#FF0000>云帆",
                                 " ",       "😀\xFF%s{0}"};
  const Ref<InputField> field = Input::FocusedField();
  const std::string& name = field->object().name();
  std::string text = dice_.Pick(kTexts);
  // Five times in six the old text is erased first, and a phone or code field gets a value that
  // fits it; otherwise the text is typed into what is there.
  if (!dice_.OneIn(6)) {
    if (Mentions(name, {"phone"})) text = kPhone;
    if (Mentions(name, {"code"})) text = game_.server().LastPhoneCode();
    Input::Post(input::KeyPress{engine::Key::End});
    for (size_t i = 0; i < field->text().size(); ++i) Input::Post(input::KeyPress{engine::Key::Backspace});
  }
  Input::Post(input::Typed{text});
  if (!dice_.OneIn(4)) Input::Post(input::KeyPress{engine::Key::Enter});
  game_.step();
}

Vec2 RandomPlayer::Anywhere() {
  const int x = dice_.Below(1000), y = dice_.Below(1000);
  return Screen::Size() * Vec2(x, y) / 1000.0f;
}

void RandomPlayer::Drag() {
  // Two declarators are evaluated in order, unlike function arguments, so a seed gives the same
  // drag with every compiler.
  const Vec2 from = Anywhere(), to = Anywhere();
  game_.dragBetween(from, to, 1 + dice_.Below(4));
}

void RandomPlayer::Wheel() {
  // The pointer moves first, so that the wheel turns over that spot, by -10 to 10.
  Input::Post(input::Move{Anywhere()});
  Input::Post(input::Wheel{{0, dice_.Below(21) - 10}});
  game_.step();
}

void RandomPlayer::SolveIfPlaying() {
  const auto screen = NodeManager::GetLastNode(/*includeInactive=*/false);
  const bool isLesson = static_cast<bool>(screen.As<GameTeach>());
  if ((!isLesson && !BoardInPlay()) || !game_.tipText().empty()) return;
  Attempt("(solves)", [&] {
    if (isLesson) return WalkThroughTutorial(game_);
    // A special level has several maps. It waits in vain for the one after the last.
    do SolveBoard(game_);
    while (screen && screen->object().name() == "GameSpecial" && !dice_.OneIn(4));
  });
}

void RandomPlayer::DawdleIfPlaying() {
  constexpr float kMinuteAFrame = 3600;
  // A time scale other than 1 is left alone, since this function ends by setting it to 1.
  if (!BoardInPlay() || Clock::TimeScale() != 1) return;
  trail_.emplace_back("(dawdles)");
  Clock::SetTimeScale(kMinuteAFrame);
  for (int minutes = dice_.Below(40); minutes > 0 && BoardInPlay(); --minutes) game_.step();
  Clock::SetTimeScale(1);
}

void RandomPlayer::SetOut() {
  static const char* kEntries[] = {"btn_persional",   "btn_knowVIP", "btn_sign", "btn_track",
                                   "btn_achievement", "btn_shop",    "btn_rank", "btn_rank",
                                   "btn_setting",     "btn_setting"};
  Attempt("(sets out)", [this] {
    if (dice_.OneIn(2)) return OpenMenuEntry(game_, dice_.Pick(kEntries));
    EnterCountry(game_, !dice_.OneIn(4) ? home : CountryEnum{1 + dice_.Below(4)});
    // Grouped by type, so that a type with one open level is drawn as often as a type with forty.
    std::map<LevelType, std::vector<int>> open;
    for (const LevelDataPtr& level : LevelManager::Instance().CurLevels().records()) {
      if (!level->isLock && !LevelManager::IsAreaLocked(*level))
        open[level->levelType].push_back(level->levelId);
    }
    if (open.empty() || game_.isShown("handBookGuideObj")) return;
    TapLevel(game_, dice_.Pick(std::next(open.begin(), dice_.Below(open.size()))->second));
    if (game_.isShown("levelStartTip")) game_.tap("levelStartTip/btnEnter");
  });
}

void RandomPlayer::Attempt(const std::string& what, const std::function<void()>& errand) {
  trail_.push_back(what);
  try {
    errand();
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): something came in between
    // The app's own exceptions never get this far: the frame loop logs them.
  }
}

bool RandomPlayer::FindTheHub() {
  constexpr int kMostTries = 300;
  for (int tries = 0; tries < kMostTries; ++tries) {
    game_.runFor(0.25);
    if (game_.engine().quitting()) game_.restart();
    const std::vector<Control> controls = Controls();
    std::vector<Control> waysOut;
    for (const Control& control : controls) {
      const std::string& name = control.object->name();
      // Controls lists only uncovered objects, so a hub under a dialog does not count yet, nor
      // does one without a login token.
      if (name == "btn_menu" && !UserInfoModel::Instance().CurrentToken().empty()) return true;
      if (IsWayOut(name)) waysOut.push_back(control);
    }
    // One turn in eight goes to a board or lesson, if there is one. Of the others, one in four
    // goes back and the rest touch something, mostly a way out. With no controls it can only go
    // back, as LeastTouched needs at least one.
    if (dice_.OneIn(8))
      SolveIfPlaying();
    else if (controls.empty() || dice_.OneIn(4))
      game_.back();
    else
      Touch(LeastTouched(waysOut.empty() || dice_.OneIn(4) ? controls : waysOut));
  }
  return false;
}

std::string RandomPlayer::Whereabouts() const {
  std::string report = "\nIt touched:";
  // last() must not be asked for more entries than there are, hence the min.
  for (const std::string& path : std::span(trail_).last(std::min(trail_.size(), kTrailShown)))
    report += "\n  " + path;
  report += "\nIt could touch:";
  std::set<std::string> kinds;
  for (const Control& control : Controls()) kinds.insert(control.kind);
  for (const std::string& kind : kinds) report += "\n  " + kind;
  return report;
}
