/*
 * Builds a step's board from rows of characters and puts clues beside it. Create clears the last
 * board, spawns the cells, ties each clue to the cells of its line and returns those the player is
 * to mark. RefreshClues uses these ties to compare the filled cells with the runs.
 */
#include "puzzle/tutorial/teach_sheet.h"

#include <sstream>

REGISTER_COMPONENT(TeachSheet);

using puzzle::CheckerTipArrow;

std::vector<Ref<TeachGrid>> TeachSheet::Create() {
  for (const Ref<SceneObject>& holder : {Ref(&cells_->object()), leftStrip_, upStrip_})
    holder->DestroyChildrenNow();
  clues_.clear();
  std::vector<Ref<TeachGrid>> practice;
  // The first row sets the width. There must be one, and a shorter row after it makes `at` throw,
  // while extra characters in a longer one are ignored.
  std::vector<std::vector<Ref<TeachGrid>>> columns(rows_.at(0).size());
  cells_->SetColumns(static_cast<int>(columns.size()));
  for (size_t r = 0; r < rows_.size(); ++r) {
    std::vector<Ref<TeachGrid>> row;
    for (size_t c = 0; c < columns.size(); ++c) {
      const char look = rows_[r].at(c);
      const Ref<TeachGrid> cell = row.emplace_back(CreateCell(look));
      columns[c].push_back(cell);
      if (look == '?') practice.push_back(cell);
    }
    CreateClue(leftClues_.at(r), CheckerTipArrow::LEFT, std::move(row));
  }
  // Clues for columns may be left out, unlike those for rows, where each row needs its entry.
  for (size_t c = 0; c < upClues_.size(); ++c) CreateClue(upClues_[c], CheckerTipArrow::UP, columns.at(c));
  upStrip_->SetActive(!upClues_.empty());
  RefreshClues();
  return practice;
}

Ref<TeachGrid> TeachSheet::CreateCell(char look) {
  const Ref<TeachGrid> cell = Spawn(look == '?'   ? practiceCell_
                                    : look == 'o' ? maybeCell_
                                                  : plainCell_,
                                    cells_->object());
  // Only '#' and 'x' start with a mark; the other looks start empty and differ by the template
  // they are copied from.
  cell->Mark(look == '#', look == 'x');
  return cell;
}

void TeachSheet::CreateClue(const std::string& runs, CheckerTipArrow arrow,
                            std::vector<Ref<TeachGrid>> line) {
  const Ref<Gameing::TipItem> item =
      arrow == CheckerTipArrow::LEFT ? Spawn(leftClue_, leftStrip_) : Spawn(upClue_, upStrip_);
  item->data = std::make_shared<puzzle::CheckerTipData>(puzzle::CheckerTipData{.tipArrow = arrow});
  std::istringstream numbers(runs);
  // Reading stops at the end or at the first number below 1: "2 2" gives the runs 2 and 2, and "0"
  // gives none.
  for (int run = 0; numbers >> run && run > 0;) item->data->answerList.push_back(run);
  item->SetTip();
  clues_.push_back({item, std::move(line)});
}

void TeachSheet::RefreshClues() {
  for (const auto& [item, line] : clues_) {
    puzzle::Line filled = 0;
    for (int position = 0; position < std::ssize(line); ++position) {
      if (line[position]->isFill) filled |= puzzle::CellAt(position);
    }
    item->RefreshTipState(puzzle::HasRuns(filled, item->data->answerList));
  }
}
