// Achievements. Progress is counted afresh from the settled plays, so only claims are stored.
#include "server/game/level_book.h"
#include "server/game/rules.h"

namespace server {
namespace {

using Counts = Achievement::Counts;

// Measures one player against achievements. The books are read once, in the constructor, while
// wins and days are queried at each call, so after a play is settled a new Progress is needed to
// see its stars.
class Progress {
 public:
  explicit Progress(Call& call) : db_(call.db), player_(call.player().Id()) {
    for (const Country& country : call.tables().countries) books_.emplace_back(call, country.id);
  }

  /// Never above the goal, since the client shows it as a fraction.
  int Of(const Achievement& achievement) const { return std::min(Count(achievement), achievement.goal); }
  // Compares the count before it is capped. With a goal of 10 and a count of 12, Of gives 10 and
  // this is true.
  bool Reached(const Achievement& achievement) const { return Count(achievement) >= achievement.goal; }

 private:
  int Count(const Achievement& achievement) const {
    // Wins and days come from the rows of `plays`, since a level's status keeps only its best
    // result and not how often or when it was won.
    if (achievement.counts == Counts::Wins || achievement.counts == Counts::Days) {
      // Country 0 stands for all countries: `? IN (0, country)` holds for every row if the
      // parameter is 0, and otherwise only for rows of that country.
      const auto rows = db_.Query(
          "SELECT COUNT(*), COUNT(DISTINCT settled_day) FROM plays WHERE player = ? AND won AND ? IN (0, "
          "country)",
          {player_, achievement.country});
      // Three wins on one day count as 3 for Wins but as 1 for Days.
      return rows.at(0).Int(achievement.counts == Counts::Wins ? 0 : 1);
    }
    int count = 0;
    for (const LevelBook& book : books_) {
      if (achievement.country == 0 || achievement.country == book.country().id)
        count += CountIn(book, achievement.counts);
    }
    return count;
  }

  static int CountIn(const LevelBook& book, Counts counts) {
    switch (counts) {
      case Counts::Stars:
        return book.Stars();
      case Counts::Perfect:
        // Asking for at least kMostStars leaves only the pictures solved with the full number of
        // stars.
        return book.CountSolved(Level::Kind::Normal, kMostStars);
      case Counts::Specials:
        return book.CountSolved(Level::Kind::Special);
      case Counts::Tutorials:
        return book.CountSolved(Level::Kind::Tutorial);
      // Wins and Days never get here, because Count answers them itself. Whatever else is left
      // counts solved pictures, with any number of stars.
      default:
        return book.CountSolved(Level::Kind::Normal);
    }
  }

  Database& db_;
  int64_t player_;
  std::vector<LevelBook> books_;
};

void List(Call& call) {
  const Progress progress(call);
  auto& reply = *call.reply.mutable_requestachievementslist();
  for (const Achievement& achievement : call.tables().achievements) {
    pb::AchievementData& entry = *reply.add_achievementdata();
    entry.set_achievementids(achievement.id);
    // The state says that the reward was claimed, not that the goal was reached; the client can
    // tell that from the capped number.
    entry.set_state(call.player().Has(mark::kAchievementClaimed, achievement.id));
    entry.set_currentwinnumber(progress.Of(achievement));
  }
}

void AnyToClaim(Call& call) {
  const auto unclaimed = [&](int id) { return !call.player().Has(mark::kAchievementClaimed, id); };
  call.reply.mutable_requestachievementsstatus()->set_hasunreceivereward(
      std::ranges::any_of(ReachedAchievements(call), unclaimed));
}

void Claim(Call& call) {
  Player player = call.player();
  const Achievement& achievement = Required(
      FindById(call.tables().achievements, call.request.requestgetgift().id()), pb::ERROR_PARAM_ERROR);
  // Reaching the goal is checked before the claim is marked. Mark then both tests and stores the
  // claim, so a second request is refused before any reward is given.
  Require(Progress(call).Reached(achievement), pb::ERROR_ACHIEVEMENT_NO_FINISH);
  Require(player.Mark(mark::kAchievementClaimed, achievement.id), pb::ERROR_ACHIEVEMENT_GIFT_GET);
  if (achievement.givesGold) return player.Give({.gold = achievement.reward});
  // The reward is an amount of gold or the id of a souvenir, depending on givesGold. A souvenir
  // that the player already owns stays as it is, and the claim still succeeds.
  player.Mark(mark::kSouvenirOwned, achievement.reward);
}

}  // namespace

// Claimed achievements are included. Settling a play calls this before and after its changes and
// announces the difference, so it must build a new Progress each time.
std::set<int> ReachedAchievements(Call& call) {
  const Progress progress(call);
  std::set<int> reached;
  for (const Achievement& achievement : call.tables().achievements) {
    if (progress.Reached(achievement)) reached.insert(achievement.id);
  }
  return reached;
}

Routes AchievementRoutes() {
  return {{pb::REQUEST_ACHIEVEMENTS_LIST_C2S, List, pb::REQUEST_ACHIEVEMENTS_LIST_S2C},
          {pb::REQUEST_ACHIEVEMENTS_STATUS_C2S, AnyToClaim, pb::REQUEST_ACHIEVEMENTS_STATUS_S2C},
          {pb::REQUEST_GET_GIFT_C2S, Claim}};
}

}  // namespace server
