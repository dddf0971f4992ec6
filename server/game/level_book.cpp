/*
 * Works out which levels of one country a player may enter, and what has been earned there. The
 * constructor loads the player's rows into `statuses_`, and `Record` updates that map and the
 * database together, so later answers in the same call see the new result. Access rests on
 * `Reach`, a count of levels from the start of the country's list, so the order of that list
 * matters.
 */
#include "server/game/level_book.h"

#include <fmt/format.h>

namespace server {

using Kind = Level::Kind;

LevelBook::LevelBook(Call& call, int countryId)
    : db_(call.db), player_(call.player()), country_(call.CountryById(countryId)) {
  for (const auto& row : db_.Query("SELECT level, stars, solved FROM levels WHERE player = ? AND country = ?",
                                   {player_.Id(), countryId})) {
    statuses_[row.Int(0)] = {row.Int(1), row.Bool(2)};
  }
}

const Level& LevelBook::LevelById(int id) const {
  return Required(FindById(country_.levels, id), pb::ERROR_COUNTRY_OR_LEVEL_NULL);
}

// Null means that the player has no row for the level. A row alone does not mean solved.
const LevelBook::Status* LevelBook::StatusOf(const Level& level) const {
  const auto found = statuses_.find(level.id);
  return found == statuses_.end() ? nullptr : &found->second;
}

bool LevelBook::IsSolved(const Level& level) const { return StatusOf(level) && StatusOf(level)->solved; }

void LevelBook::Record(const Level& level, Status result) {
  Status& best = statuses_[level.id];
  // Results never get worse: 3 stars and solved, followed by 1 star and unsolved, stays at 3 and
  // solved.
  best = {std::max(best.stars, result.stars), best.solved || result.solved};
  db_.Change("REPLACE INTO levels VALUES (?, ?, ?, ?, ?)",
             {player_.Id(), country_.id, level.id, best.stars, int{best.solved}});
}

bool LevelBook::IsAreaOpen(int areaId) const {
  const Area* area = FindById(country_.areas, areaId);
  if (!area) return false;
  // The first area and those without a price are open to everybody; the others need the mark of a
  // purchase. An unknown area counts as closed.
  return area == &country_.areas.front() || area->price <= 0 ||
         player_.Has(mark::kAreaBought, AreaName(areaId));
}

// Holds the country too, so area 3 of country 2 is "2/3" and differs from area 3 elsewhere.
std::string LevelBook::AreaName(int areaId) const { return fmt::format("{}/{}", country_.id, areaId); }

size_t LevelBook::Reach() const {
  // A members' level that is begun and not solved holds nobody up either.
  return std::max(ReachFrom(/*membersLevels=*/true), ReachFrom(/*membersLevels=*/false));
}

size_t LevelBook::ReachFrom(bool membersLevels) const {
  const std::vector<Level>& levels = country_.levels;
  const auto counts = [&](const Level& level) {
    return StatusOf(level) && (membersLevels || !level.vipOnly);
  };
  size_t reach = levels.size();
  while (reach > 0 && !counts(levels[reach - 1])) --reach;
  // Nothing begun yet: the first level is open, unless the country has none.
  if (reach == 0) return std::min<size_t>(1, levels.size());

  const Level& highest = levels[reach - 1];
  // A begun level without stars is itself the frontier, unless it is special.
  if (highest.kind != Kind::Special && StatusOf(highest)->stars == 0) return reach;
  // A level that the player need not, or may not without VIP, play holds nobody up.
  while (reach < levels.size()) {
    // Takes in optional levels up to and including the first that must be played. With level 1
    // starred, level 2 special and level 3 normal, the reach goes from 1 to 3.
    const Level& next = levels[reach++];
    if (next.kind != Kind::Special && !next.vipOnly) break;
  }
  return reach;
}

void LevelBook::RequireAccess(const Level& level) const {
  const bool listed = StatusOf(level) != nullptr;
  // A members' level that already has a row stays open after VIP ends.
  Require(listed || !level.vipOnly || player_.IsVip(), pb::ERROR_VIP_ONLY);
  // Compares addresses, so `level` must be an element of the country's own list, as `LevelById`
  // returns it, and not a copy.
  const bool reached = &level < country_.levels.data() + Reach();
  Require((reached || level.openAtFirst) && IsAreaOpen(level.area), pb::ERROR_LEVEL_NO_ACTIVATE);
}

const Level* LevelBook::Offer(bool vip) const {
  // The frontier lies as far on with VIP as without: a level once open is not locked again when VIP arrives.
  for (size_t i = Reach(); i < country_.levels.size(); ++i) {
    const Level& level = country_.levels[i];
    // Levels open from the start are passed over, as there is nothing to unlock. Null when no
    // further level fits.
    if (!level.openAtFirst && (vip || !level.vipOnly)) return &level;
  }
  return nullptr;
}

int LevelBook::Stars() const {
  int stars = 0;
  for (const Level& level : country_.levels) {
    // Special levels and unsolved ones add nothing, whatever stars they hold.
    if (level.kind == Kind::Normal && IsSolved(level)) stars += StatusOf(level)->stars;
  }
  return stars;
}

int LevelBook::CountSolved(Kind kind, int leastStars) const {
  return static_cast<int>(std::ranges::count_if(country_.levels, [&](const Level& level) {
    return level.kind == kind && IsSolved(level) && StatusOf(level)->stars >= leastStars;
  }));
}

bool LevelBook::HasEveryPicture() const {
  // Also true for a country without normal levels, where both counts are 0.
  return CountSolved(Kind::Normal) == std::ranges::count(country_.levels, Kind::Normal, &Level::kind);
}

}  // namespace server
