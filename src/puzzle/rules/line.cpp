#include "puzzle/rules/line.h"

#include <bit>
#include <numeric>

namespace puzzle {
namespace {

/// Takes the first run out of `filled`, which must have one, and gives its length.
int PopRun(Line& filled) {
  const int start = std::countr_zero(filled);
  const int length = std::countr_one(filled >> start);
  filled &= ~FirstCells(start + length);
  return length;
}

/// The empty cells that are left to share out once every inner gap has its one cell.
int Slack(std::span<const int> runs, int gridLength) {
  if (runs.empty()) return gridLength;
  return gridLength - std::reduce(runs.begin(), runs.end()) - (static_cast<int>(runs.size()) - 1);
}

/// Splits `slack` among the gaps around `runs` in every way. `placed` holds the runs before `start`.
void SplitList(std::span<const int> runs, int start, int slack, Line placed, std::vector<Line>& result) {
  if (runs.empty()) {
    result.push_back(placed);
    return;
  }
  for (int gap = 0; gap <= slack; ++gap) {
    const Line run = FirstCells(runs.front()) << (start + gap);
    SplitList(runs.subspan(1), start + gap + runs.front() + 1, slack - gap, placed | run, result);
  }
}

}  // namespace

Runs RunsOf(Line filled) {
  Runs runs;
  while (filled != 0) runs.push_back(PopRun(filled));
  return runs;
}

bool HasRuns(Line filled, std::span<const int> runs) {
  for (const int run : runs) {
    if (filled == 0 || PopRun(filled) != run) return false;
  }
  return filled == 0;
}

uint64_t CountAllAnswer(std::span<const int> answers, int gridLength) {
  const int slack = Slack(answers, gridLength);
  if (slack < 0) return 0;
  // (slack + runs) choose runs. In 64 cells that stays below 2^43, so the product cannot overflow.
  uint64_t count = 1;
  for (uint64_t i = 1; i <= answers.size(); ++i) count = count * (slack + i) / i;
  return count;
}

std::vector<Line> GetAllAnswer(std::span<const int> answers, int gridLength) {
  std::vector<Line> result;
  result.reserve(CountAllAnswer(answers, gridLength));
  SplitList(answers, 0, Slack(answers, gridLength), 0, result);
  return result;
}

std::optional<LineMarks> SolveLine(std::span<const Line> legalLines, int gridLength, LineMarks marks) {
  const Line marked = marks.filled | marks.crossed;
  Line filledInAll = FirstCells(gridLength);
  Line filledInAny = 0;
  bool hasCandidate = false;
  for (const Line line : legalLines) {
    if ((line & marked) != marks.filled) continue;
    filledInAll &= line;
    filledInAny |= line;
    hasCandidate = true;
  }
  if (!hasCandidate) return std::nullopt;
  return LineMarks{.filled = filledInAll, .crossed = FirstCells(gridLength) & ~filledInAny};
}

}  // namespace puzzle
