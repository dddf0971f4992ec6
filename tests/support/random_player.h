// Taps, drags and types whatever is on screen. It is curious: it prefers what it has touched least, which
// takes it to the far corners of the app much sooner than even chances would.
#pragma once

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "account/records/country_data.h"
#include "support/game.h"

/// The same numbers for a seed with every standard library.
class Dice {
 public:
  explicit Dice(uint32_t seed) : numbers_(seed) {}

  int Below(size_t count) { return static_cast<int>(numbers_() % count); }
  bool OneIn(int count) { return Below(count) == 0; }
  auto Pick(const auto& choices) { return std::data(choices)[Below(std::size(choices))]; }

 private:
  std::mt19937 numbers_;
};

class RandomPlayer {
 public:
  static constexpr const char* kPhone = "13800138000";

  RandomPlayer(Game& game, Dice& dice) : game_(game), dice_(dice) {}

  /// Now and then twice in a row, or before the screen has come to rest.
  void Tap();
  void Drag();
  void Wheel();
  /// Random taps would never finish a picture, and so never see what comes after one.
  void SolveIfPlaying();
  /// Lets minutes of a level's time go by.
  void DawdleIfPlaying();

  /// From the hub, goes straight to a level or to one of the menu's screens.
  void SetOut();
  /// By taps and the back key alone. A player who has signed out signs in again on the way.
  bool FindTheHub();

  /// The screens and popups in which it has touched something.
  const std::set<std::string>& places() const { return places_; }
  /// What it touched last, and what it could touch now.
  std::string Whereabouts() const;

  /// The country that it likes best.
  CountryEnum home = CountryEnum::MOXIGE;

 private:
  /// Something that answers the pointer, and where it is uncovered.
  struct Control {
    Ref<SceneObject> object;
    Vec2 point;
    std::string kind;  ///< Its place and name without digits, so that a board's cells count as one.
  };

  static std::vector<Control> Controls();
  Control LeastTouched(const std::vector<Control>& controls);
  void Touch(const Control& control);
  void FillIn();
  void Attempt(const std::string& what, const std::function<void()>& errand);
  Vec2 Anywhere();

  Game& game_;
  Dice& dice_;
  std::map<std::string, int> touches_;
  std::set<std::string> places_;
  std::vector<std::string> trail_;
};
