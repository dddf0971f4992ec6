// The fixture of the play screens' tests: a signed-in player in front of a board.
#pragma once

#include "account/global_data.h"
#include "engine/scene/scene.h"
#include "framework/translate.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/game_node.h"
#include "support/player.h"
#include "text/play.h"
#include "util/parse.h"

/// Where the digits of a clue are inked, in world space: as wide as their advances, and as tall as a digit.
inline std::vector<Rect> DigitsOf(const Gameing::TipItem& item) {
  constexpr float kDigitHeight = 0.72f;
  std::vector<Rect> digits;
  for (const Ref<Text>& number : item.content->object().GetAllInChildren<Text>()) {
    const Rect before = number->CaretBefore(0), after = number->CaretBefore(Trim(number->text()).size());
    const float middle = before.center().y, half = kDigitHeight * number->fontSize() / 2;
    const Rect local{{before.min.x, middle - half}, {after.min.x, middle + half}};
    digits.push_back(number->rect().toWorld().Bounds(local));
  }
  return digits;
}

/// Closer than a quarter of a digit's height, a mark reads as part of the number.
inline bool Touch(const Rect& mark, const Rect& digit) {
  return !mark.Intersection(digit.Grown(digit.height() / 4)).empty();
}

/// Every mark of a clue on screen lies apart from the clue's digits, and within its clue and the screen.
inline void ExpectMarksClearOfTheNumbers(const std::string& where) {
  const Rect shown{{0, 0}, {Screen::Width(), Screen::Height()}};
  for (const Ref<Gameing::TipItem>& item :
       engine::Scene::Current().root().GetAllInChildren<Gameing::TipItem>()) {
    if (!item->object().activeInScene()) continue;
    const Rect strip = item->rect().worldBounds();
    std::vector<Ref<SceneObject>> marks{item->rightImg->child(0)};
    if (item->tipImg) marks.push_back(item->tipImg->child(0));
    for (const Ref<SceneObject>& mark : marks) {
      if (!mark->activeInScene()) continue;
      const Rect bounds = mark->rect().worldBounds();
      const std::string what = fmt::format("{}: {}", where, mark->path());
      EXPECT_EQ(bounds.Intersection(strip), bounds) << what << " reaches out of its clue";
      EXPECT_EQ(bounds.Intersection(shown), bounds) << what << " is cut off by the screen";
      for (const Rect& digit : DigitsOf(*item))
        EXPECT_FALSE(Touch(bounds, digit)) << what << " touches a digit";
    }
  }
}

struct PlayTest : GameTest {
  /// The first picture, 5 x 5, and the first special level.
  static constexpr int kFirstPicture = 1002;
  static constexpr int kFirstSpecial = 1013;

  void play(int levelId) {
    signIn();
    GlobalData::Instance().SaveGuideRocket();
    JumpToLevel(*this, levelId);
    screen = WaitForBoard(*this);
  }

  Vec2 cell(int row, int column) const { return CellPoint(*screen, row, column); }

  /// What a row shows, such as "##x..".
  std::string shown(int row) const {
    std::string marks;
    for (const auto& [id, item] : screen->gridItems) {
      if (item->data->dim.x != row) continue;
      // A cell gets its marks when it is first marked.
      marks += !item->anim                     ? '.'
               : item->selectImg->activeSelf() ? '#'
               : item->lockImg->activeSelf()   ? 'x'
                                               : '.';
    }
    return marks;
  }

  void confirm() { tap("ChooseTip/btnSure"); }
  void cancel() { tap("ChooseTip/btnCancel"); }
  bool isBoardShown() const { return screen->checkerBoard->activeInScene(); }

  Ref<GameNode> screen;
};
