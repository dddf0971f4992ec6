/*
 * Works out times and gold from a level's effort and the sides of its grids, then checks that the
 * gold covers the prices along the way.
 */
#include "pack/levels/rewards.h"

#include <algorithm>

namespace pack {
namespace {

constexpr int kTimeStep = 10;
constexpr int kShortestTime = 30;
constexpr int kPictureGold = 10;
constexpr int kPictureGoldPerSide = 2;
constexpr int kSpecialGoldPerSide = 5;

int RoundUpTime(int seconds) { return (seconds + kTimeStep - 1) / kTimeStep * kTimeStep; }

}  // namespace

ByStars StarTimes(const Level& level) {
  // An effort of 47 gives 50 seconds for three stars, 75 rounded up to 80 for two, and 125 rounded
  // up to 130 for one.
  const int three = RoundUpTime(std::max(level.effort, kShortestTime));
  return {.one = RoundUpTime(three * 5 / 2), .two = RoundUpTime(three * 3 / 2), .three = three};
}

ByStars StarGold(const Level& level) {
  if (level.kind != LevelKind::Picture) return {};
  // A side of 10 pays 30, 45 or 60 gold.
  const int one = kPictureGold + kPictureGoldPerSide * level.sheet.grids.front().Side();
  return {.one = one, .two = one * 3 / 2, .three = one * 2};
}

int PassGold(const Level& level) {
  int gold = 0;
  for (const Grid& grid : level.sheet.grids) gold += kSpecialGoldPerSide * grid.Side();
  return gold;
}

void CheckAffordable(const std::vector<Country>& countries, Mistakes& mistakes) {
  int gold = 0;
  const auto pay = [&](int price, const Where& where) {
    // A country's card asks for more gold than its price, so the price alone is not enough.
    const bool canPay = price == 0 || gold > price;
    if (!canPay) mistakes.Add(where, "a player who never pays may have only {} gold by now", gold);
    // May take the gold to zero or below after a failed payment, but both callers then stop the
    // walk.
    gold -= price;
    return canPay;
  };
  for (const Country& country : countries) {
    if (!pay(country.price, country.sheet.Field("price").where)) return;
    std::span<const Level> ahead = country.levels;
    for (const Area& area : country.areas) {
      if (!pay(area.price, area.where)) return;
      // An area is paid for before its own levels earn anything. Each area takes the next 16
      // levels, so the country must hold that many for every area.
      for (const Level& level : ahead.first(kLevelsPerArea)) gold += level.isVip ? 0 : StarGold(level).one;
      ahead = ahead.subspan(kLevelsPerArea);
    }
  }
}

}  // namespace pack
