/*
 * Chooses a clue by trying three strategies in turn, each of them a scoring function that
 * `BestLine` runs over the clues. A line below its threshold scores -1 and one with nothing to
 * count scores 0; neither can win, so a strategy without a candidate gives way to the next.
 */
#include "puzzle/rules/rocket.h"

#include <algorithm>

namespace puzzle {
namespace {

constexpr double kHardlyBegunShare = 0.75;
constexpr double kBadlyWrongShare = 0.25;
constexpr int kNotEligible = -1;

int IfAtLeast(double share, Grids grids, int count) {
  // For 10 cells and a share of 0.75 the bar is 7.5, so 8 qualify and 7 do not.
  return static_cast<double>(grids.size()) * share <= count ? count : kNotEligible;
}

CheckerTipData* BestLine(std::span<CheckerTipData> tips, int (*scoreOf)(Grids)) {
  CheckerTipData* best = nullptr;
  int bestScore = 0;
  for (CheckerTipData& tip : tips) {
    // Scores are counts, not shares: 15 unmarked cells of 20 beat 10 of 10. The strict comparison
    // leaves a tie with the earlier clue.
    if (const int score = scoreOf(tip.grids); score > bestScore) {
      best = &tip;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

CheckerTipData* GetRocket(std::span<CheckerTipData> tips) {
  for (const auto strategy : {Rocket1, Rocket2, Rocket3}) {
    if (CheckerTipData* target = strategy(tips)) return target;
  }
  return nullptr;
}

CheckerTipData* Rocket1(std::span<CheckerTipData> tips) { return BestLine(tips, CheckUserOption4_3); }
CheckerTipData* Rocket2(std::span<CheckerTipData> tips) { return BestLine(tips, CheckUserFailed4_1); }
CheckerTipData* Rocket3(std::span<CheckerTipData> tips) { return BestLine(tips, CheckUserNoOption); }

int CheckUserOption4_3(Grids grids) { return IfAtLeast(kHardlyBegunShare, grids, CheckUserNoOption(grids)); }

int CheckUserFailed4_1(Grids grids) {
  const auto wrong = std::ranges::count_if(grids, &GridItemData::IsWrong);
  return IfAtLeast(kBadlyWrongShare, grids, static_cast<int>(wrong));
}

int CheckUserNoOption(Grids grids) {
  return static_cast<int>(std::ranges::count_if(grids, &GridItemData::IsUnmarked));
}

}  // namespace puzzle
