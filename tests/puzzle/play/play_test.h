// The fixture of the play screens' tests: a signed-in player in front of a board.
#pragma once

#include "account/global_data.h"
#include "framework/translate.h"
#include "puzzle/play/checker_manager.h"
#include "puzzle/play/game_node.h"
#include "support/player.h"
#include "text/play.h"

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
      marks += item->selectImg->activeSelf() ? '#' : item->lockImg->activeSelf() ? 'x' : '.';
    }
    return marks;
  }

  void confirm() { tap("ChooseTip/btnSure"); }
  void cancel() { tap("ChooseTip/btnCancel"); }
  bool isBoardShown() const { return screen->checkerBoard->activeInScene(); }

  Ref<GameNode> screen;
};
