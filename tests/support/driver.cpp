/*
 * Drives a running app by path: it finds shown objects in the scene tree, posts pointer and key
 * events to Input, and steps frames so that they take effect. A tap goes through `reach`, which
 * waits for the object to show and rest, looks for a point where the hit test finds it, and wheels
 * its scroll view if there is none; `press` and `release` then take a frame each. Screenshots run
 * the text and banner checks whether or not a picture is saved.
 */
#include "support/driver.h"

#include <cstdlib>
#include <regex>

#include <gtest/gtest.h>

#include "engine/input/hit_tester.h"
#include "engine/input/input.h"
#include "engine/storage/files.h"

using engine::Input;
namespace input = engine::input;

namespace {

constexpr double kReachSeconds = 6;

/// Level by level, and within a level the topmost first.
Ref<SceneObject> Search(const SceneObject& scope, std::string_view path) {
  // Without a slash, `substr(0, npos)` is the whole path, so the last name needs no case of its
  // own.
  const size_t slash = path.find('/');
  for (std::vector<const SceneObject*> level{&scope}; !level.empty();) {
    std::vector<const SceneObject*> below;
    for (const SceneObject* parent : level) {
      for (auto at = parent->ownedChildren().rbegin(); at != parent->ownedChildren().rend(); ++at) {
        SceneObject& child = **at;
        // An inactive child is dropped before it joins `below`, so nothing under it can be found
        // either.
        if (!child.activeSelf()) continue;
        below.push_back(&child);
        if (child.name() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child;
        // A match without the rest of the path beneath it does not end the search: another object
        // of the same name may still hold it.
        if (const Ref<SceneObject> found = Search(child, path.substr(slash + 1))) return found;
      }
    }
    level = std::move(below);
  }
  return nullptr;
}

// Tries the centre, then points near two opposite edges and two opposite corners, so that a partly
// covered object can still be tapped. A hit on something within the object counts too.
std::optional<Vec2> UncoveredPoint(const SceneObject& object) {
  const engine::HitTester tester;
  const Rect area = object.rect().worldBounds();
  for (const Vec2& share : {Vec2(0.5f), Vec2(0.5f, 0.9f), Vec2(0.5f, 0.1f), Vec2(0.97f), Vec2(0.03f)}) {
    Vec2 point = area.min + area.size() * share;
    const Ref<SceneObject> hit = tester.At(point);
    if (hit && hit->IsWithin(object)) return point;
  }
  return std::nullopt;
}

void WheelTowards(const SceneObject& object) {
  const Ref<ScrollView> scroll = object.GetInParents<ScrollView>();
  // Leaving on a step of zero also guards the division below.
  if (!scroll || scroll->wheelStep <= 0) return;
  const Rect view = scroll->view().rect().worldBounds();
  const Vec2 away = object.rect().worldBounds().center() - view.center();
  if (view.Contains(view.center() + away)) return;
  Input::Post(input::Move{view.center()});
  // Turns the distance into wheel steps: an `away.y` of 300 at a `wheelStep` of 60 gives 5. The
  // event acts once the loop in `reach` steps a frame.
  Input::Post(input::Wheel{{0, (scroll->vertical ? away.y : -away.x) / scroll->wheelStep}});
}

void CheckTexts(const std::string& picture) {
  // Matches a leftover `<L>`, a lone number of 11 digits beginning with 3 or 9, such as
  // 30000000001, or a digit in braces, such as {0}.
  static const std::regex kRawId("<L>|\\b[39]\\d{10}\\b|\\{\\d\\}");
  for (const Ref<Text>& text : engine::Scene::Current().root().GetAllInChildren<Text>()) {
    const std::string where = picture + ": " + text->object().path() + " \"" + text->text() + "\"";
    EXPECT_FALSE(text->Overflows()) << where;
    EXPECT_FALSE(text->text().size() < 400 && std::regex_search(text->text(), kRawId))
        << where << " is untranslated";
  }
}

/// The desktop's banner may hang over any screen, and must cover no control there.
void CheckRoomForBanner(const std::string& picture) {
  constexpr Vec2 kBannerSize{640, 52};
  constexpr int kProbes = 16;
  const engine::HitTester tester;
  for (int i = 0; i <= kProbes; ++i) {
    // Seventeen probes, 40 units apart: on a screen 1080 wide they run from 220 to 860.
    const float x = (Screen::Width() - kBannerSize.x) / 2 + kBannerSize.x * static_cast<float>(i) / kProbes;
    const Vec2 point{x, Screen::Height() - kBannerSize.y + 1};
    const Ref<SceneObject> hit = tester.At(point);
    const Ref<Selectable> control = hit ? hit->GetInParents<Selectable>() : nullptr;
    if (!control || control->object().path().starts_with("SimulatedBanner")) continue;
    // Neither the padding around a control counts, nor one that fills the screen.
    const Rect bounds = control->rect().worldBounds();
    if (!bounds.Contains(point) || bounds.size().y > Screen::Height() / 2) continue;
    ADD_FAILURE() << picture << ": the banner would cover " << control->object().path();
    return;
  }
}

}  // namespace

Ref<SceneObject> Driver::find(std::string_view path) const {
  return Search(engine::Scene::Current().root(), path);
}

Ref<SceneObject> Driver::waitFor(std::string_view path, double seconds) {
  // The check comes before the first step, so an object already shown costs no frame.
  for (const double deadline = Clock::RealTime() + seconds; !isShown(path); step()) {
    if (Clock::RealTime() > deadline) throw std::runtime_error(std::string(path) + " is not shown");
  }
  return find(path);
}

// A path that was not shown to begin with counts as gone at once.
void Driver::waitUntilGone(std::string_view path, double seconds) {
  for (const double deadline = Clock::RealTime() + seconds; isShown(path); step()) {
    if (Clock::RealTime() > deadline) throw std::runtime_error(std::string(path) + " is still shown");
  }
}

std::string Driver::textOf(std::string_view path) { return waitFor(path)->GetInChildren<Text>()->text(); }

Vec2 Driver::reach(std::string_view path) {
  waitFor(path);
  // Something that pulses for ever never rests, so after a second being uncovered is enough.
  const double start = Clock::RealTime();
  for (Rect before; true; step()) {
    const Ref<SceneObject> object = waitFor(path);
    const Rect now = object->rect().worldBounds();
    const double waited = Clock::RealTime() - start;
    // At rest means the same bounds on two passes in a row. `before` starts as a default Rect, so
    // the first pass normally steps a frame; `continue` still runs the loop's `step()`.
    if (std::exchange(before, now) != now && waited < 1) continue;
    if (const std::optional<Vec2> point = UncoveredPoint(*object)) return *point;
    if (waited > kReachSeconds) {
      const Ref<SceneObject> hit = engine::HitTester().At(now.center());
      throw std::runtime_error(object->path() + " cannot be tapped: the pointer finds " +
                               (hit ? hit->path() : "nothing"));
    }
    WheelTowards(*object);
  }
}

void Driver::press(Vec2 point) {
  // The move goes first so that the press lands on `point`.
  Input::Post(input::Move{point});
  Input::Post(input::Press{0, true});
  step();
}

void Driver::moveTo(Vec2 point) {
  Input::Post(input::Move{point});
  step();
}

void Driver::release() {
  Input::Post(input::Press{0, false});
  step();
}

void Driver::tapAt(Vec2 point) {
  press(point);
  release();
}

void Driver::drag(std::string_view path, Vec2 by, int pauseFrames) {
  const Vec2 from = reach(path);
  dragBetween(from, from + by, 10, pauseFrames);
}

void Driver::dragBetween(Vec2 from, Vec2 to, int frames, int pauseFrames) {
  press(from);
  // Starts at 1 because `press` already put the pointer at `from`, and ends at `to`. Over 100
  // units, 10 frames move it 10 each.
  for (int i = 1; i <= frames; ++i) moveTo(Lerp(from, to, float(i) / float(frames)));
  step(pauseFrames);
  release();
}

void Driver::type(std::string_view path, const std::string& text) {
  tap(path);
  Input::Post(input::KeyPress{engine::Key::Home});
  // Relies on the tap having focused a field. The length is read once, before the Deletes, and
  // counts characters rather than bytes, as each Delete takes one.
  for (size_t i = utf8::Length(Input::FocusedField()->text()); i > 0; --i)
    Input::Post(input::KeyPress{engine::Key::Delete});
  Input::Post(input::Typed{text});
  Input::Post(input::KeyPress{engine::Key::Enter});
  step();
}

void Driver::back() {
  Input::Post(input::KeyPress{engine::Key::Back});
  step();
}

void Driver::screenshot(const std::string& name, double settleSeconds) {
  const char* folder = std::getenv("PELMORA_SHOTS");
  const auto look = [&](const std::string& picture) {
    CheckTexts(picture);
    CheckRoomForBanner(picture);
    if (folder)
      engine::WriteFile(std::filesystem::path(folder) / (picture + ".png"), Screen::Capture().EncodePng());
  };
  runFor(settleSeconds);
  look(name);
  // Being set is enough, whatever the value, and the other shapes are checked even when no folder
  // is given.
  if (!std::getenv("PELMORA_SHAPES")) return;

  for (const auto& [suffix, pixels] :
       {std::pair("-tall", engine::PixelSize(450, 1050)), {"-wide", {720, 960}}}) {
    Screen::Resize(pixels);
    step(3);
    look(name + suffix);
  }
  Screen::Resize({540, 960});
  step(3);
}
