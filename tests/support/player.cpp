/*
 * Plays boards and lessons by reading the clue numbers on screen, deducing the picture from them
 * and sending taps and drags through the Driver. SolveBoard waits for the board, lets
 * DeducePicture narrow rows and columns against each other, and strokes in the difference between
 * the result and what is shown. WalkThroughTutorial plays a lesson step by step and hands one kind
 * of step to SolveBoard. A Line is a set of bits in which bit n stands for cell n.
 */
#include "support/player.h"

#include "account/global_data.h"
#include "framework/node_manager.h"
#include "puzzle/tutorial/game_teach.h"
#include "puzzle/tutorial/teach_tips.h"
#include "support/travel.h"
#include "world/level_manager.h"

using puzzle::CellAt, puzzle::Line, puzzle::LineMarks;

namespace {

// Level ids carry their country in the thousands: 1002 / 1000 gives country 1.
constexpr int kLevelIdsInCountry = 1000;

template <class Screen>
Ref<Screen> TopScreen() {
  return NodeManager::GetLastNode(/*includeInactive=*/false).As<Screen>();
}

/// One direction of a board: the ways in which each line's clue fits, and what is known of each line.
struct Lines {
  Lines(const SceneObject& clueStrip, int lineLength) : length(lineLength), known(clueStrip.childCount()) {
    for (const Ref<SceneObject>& clue : clueStrip.children()) {
      puzzle::Runs runs;
      for (const Ref<Text>& number : clue->GetAllInChildren<Text>()) {
        // A clue of 0 adds no run, so an empty line gets an empty list of runs.
        if (const int run = std::stoi(number->text()); run > 0) runs.push_back(run);
      }
      legal.push_back(puzzle::GetAllAnswer(runs, length));
    }
  }

  /// Solves each line as far as it goes, and tells the lines that cross it. False if nothing was new.
  bool Deduce(Lines& across) {
    bool isNews = false;
    for (int line = 0; line < std::ssize(known); ++line) {
      const LineMarks found = puzzle::SolveLine(legal[line], length, known[line]).value();
      // exchange hands back the old marks, so the comparison tells whether this line learned
      // anything.
      isNews |= std::exchange(known[line], found) != found;
      for (int position = 0; position < length; ++position) {
        // Row and column swap places here: a fill in row 2 at column 5 sets bit 2 in the marks of
        // column 5.
        if (found.filled & CellAt(position)) across.known[position].filled |= CellAt(line);
        if (found.crossed & CellAt(position)) across.known[position].crossed |= CellAt(line);
      }
    }
    return isNews;
  }

  int length;
  std::vector<LineMarks> known;
  std::vector<std::vector<Line>> legal;
};

int ColumnsOf(const GameNode& screen) { return screen.upTipsSize->object().childCount(); }
Vec2 CentreOf(SceneObject& object) { return object.rect().worldBounds().center(); }

const GridItem& CellOf(const GameNode& screen, int row, int column) {
  return *screen.gridItems.at(fmt::format("{}_{}", row, column));
}

Line ShownFills(const GameNode& screen, int row) {
  Line fills = 0;
  for (int column = 0; column < ColumnsOf(screen); ++column) {
    const GridItem& cell = CellOf(screen, row, column);
    if (cell.selectImg && cell.selectImg->activeSelf()) fills |= CellAt(column);
  }
  return fills;
}

/// One drag for each run of `cells`.
void Stroke(Driver& driver, const GameNode& screen, int row, Line cells) {
  // Takes the lowest run each time. With 0b110110, first is 1 and last is 2; clearing the lowest
  // three cells leaves 0b110000, whose run is 4 to 5. No cells means no drag.
  while (cells != 0) {
    const int first = std::countr_zero(cells);
    const int last = first + std::countr_one(cells >> first) - 1;
    driver.dragBetween(CellPoint(screen, row, first), CellPoint(screen, row, last), 1);
    cells &= ~puzzle::FirstCells(last + 1);
  }
}

void MarkCells(Driver& driver, const std::string& pen, std::span<const Ref<TeachGrid>> cells) {
  driver.tap("steps/" + pen);
  for (const Ref<TeachGrid>& cell : cells) driver.tapAt(CentreOf(cell->object()));
}

void PlayStep(Driver& driver, const Ref<BaseTeachTip>& step) {
  const std::span<const Ref<TeachGrid>> cells = step->grids;
  if (step.As<Teach3Tip11>()) {
    SolveBoard(driver);
  } else if (step.As<Teach1Tip8>()) {
    MarkCells(driver, "btn_lock", cells);
  } else if (step.As<Teach3Tip9>()) {
    // Leaves out the first and the last cell: of five, it marks those at 1 to 3. The step needs at
    // least two cells, since the size is unsigned.
    MarkCells(driver, "btn_select", cells.subspan(1, cells.size() - 2));
  } else if (step.As<Teach3Tip10>()) {
    MarkCells(driver, "btn_lock", cells.first(1));
    MarkCells(driver, "btn_select", cells.last(1));
  } else if (!cells.empty()) {
    MarkCells(driver, "btn_select", cells);
  }
}

}  // namespace

Ref<GameNode> WaitForBoard(Driver& driver) {
  driver.runUntil([] {
    const Ref<GameNode> screen = TopScreen<GameNode>();
    return screen && screen->IsBoardInPlay() && !screen->isPause && !screen->checkboardAnim->IsPlaying();
  });
  driver.step();
  return TopScreen<GameNode>();
}

Vec2 CellPoint(const GameNode& screen, int row, int column) {
  return CentreOf(CellOf(screen, row, column).object());
}

std::vector<Line> DeducePicture(const GameNode& screen) {
  const SceneObject& rowClues = screen.leftTipsSize->object();
  Lines rows(rowClues, ColumnsOf(screen)), columns(screen.upTipsSize->object(), rowClues.childCount());
  for (bool isNews = true; isNews;) {
    isNews = rows.Deduce(columns);
    // |= runs both directions in each round, where || could skip the columns. The loop ends after
    // a round in which neither learned anything.
    isNews |= columns.Deduce(rows);
  }
  std::vector<Line> picture;
  for (const LineMarks& row : rows.known) {
    // A cell neither filled nor crossed is still open. With five columns, the marks of a finished
    // row add up to 0b11111.
    if ((row.filled | row.crossed) != puzzle::FirstCells(rows.length))
      throw std::runtime_error("it takes a guess");
    picture.push_back(row.filled);
  }
  return picture;
}

void SolveBoard(Driver& driver) {
  const Ref<GameNode> screen = WaitForBoard(driver);
  const std::vector<Line> picture = DeducePicture(*screen);
  driver.tap(screen->object().name() + "/boardPens/btn_select");
  for (int row = 0; row < std::ssize(picture) && screen->IsBoardInPlay(); ++row) {
    // Wrong fills go first, and the row is read again before the rest is filled. If 0b0110 is
    // shown and 0b0011 wanted, it erases 0b0100 and then fills 0b0001.
    Stroke(driver, *screen, row, ShownFills(*screen, row) & ~picture[row]);
    Stroke(driver, *screen, row, picture[row] & ~ShownFills(*screen, row));
  }
}

void WalkThroughTutorial(Driver& driver, const std::function<void(int)>& onStep) {
  driver.runUntil([] { return TopScreen<GameTeach>() && !TopScreen<GameTeach>()->isSwitching(); });
  const Ref<GameTeach> screen = TopScreen<GameTeach>();
  for (int index = screen->index; index < std::ssize(screen->tipItems); ++index) {
    driver.step();
    if (onStep) onStep(index);
    PlayStep(driver, screen->tipItems[index]);
    // A step either moves the index on by itself or brings up a button; the tap below is only for
    // the second case.
    driver.runUntil([&] { return screen->index > index || screen->btnNext->activeSelf(); });
    if (screen->index == index) driver.tap(screen->object().name() + "/btnGoOn");
  }
  driver.runUntil([&] { return !screen->teachComplete->isOpenning; });
}

void JumpToLevel(Game& game, int levelId) {
  WinLevelsBefore(game, levelId);
  LevelManager& levels = LevelManager::Instance();
  levels.curCountry = CountryEnum{levelId / kLevelIdsInCountry};
  levels.curClickData = levels.CurLevels().at(levelId);
  levels.RequestStartGame();
  // The id is compared as well, so that a play screen already on top for another level does not
  // end the wait.
  game.runUntil([levelId] {
    const Ref<GameNode> screen = TopScreen<GameNode>();
    return screen && screen->levelId == levelId && !screen->isSwitching();
  });
}
