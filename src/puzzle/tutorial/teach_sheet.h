// The small board of a tutorial's step, which its template draws as text:
//
//   <TeachSheet rows="##x??; o...." leftClues="2 2; 1" upClues=""/>
//
// '.' is an empty cell, '#' a filled one, 'x' a crossed one, 'o' one that might be filled, and '?' one for
// the player to mark.
#pragma once

#include <string>
#include <vector>

#include "puzzle/play/tip_item.h"
#include "puzzle/tutorial/teach_grid.h"

class TeachSheet : public Component {
 public:
  /// Builds it afresh, and gives the player's cells, row by row.
  std::vector<Ref<TeachGrid>> Create();
  /// Gives each clue whose line shows its runs the right mark.
  void RefreshClues();

 private:
  struct Clue {
    Ref<Gameing::TipItem> item;
    std::vector<Ref<TeachGrid>> line;
  };

  Ref<TeachGrid> CreateCell(char look);
  void CreateClue(const std::string& runs, puzzle::CheckerTipArrow arrow, std::vector<Ref<TeachGrid>> line);

  std::vector<std::string> rows_, leftClues_, upClues_;
  Ref<GridLayout> cells_;
  Ref<SceneObject> leftStrip_, upStrip_;
  // What it copies.
  Ref<TeachGrid> plainCell_, maybeCell_, practiceCell_;
  Ref<Gameing::TipItem> leftClue_, upClue_;

  std::vector<Clue> clues_;

  TEMPLATE_FIELDS(TeachSheet, Component, rows_, leftClues_, upClues_, cells_, leftStrip_, upStrip_,
                  plainCell_, maybeCell_, practiceCell_, leftClue_, upClue_)
};
