// Where a player stands in one country: which levels and areas are open, and what has been solved.
#pragma once

#include <map>

#include "server/game/call.h"

namespace server {

/// The client works out what is open from the statuses alone: everything up to the highest one, and the next
/// level once that has a star. This class reasons the same way, and must never be the stricter of the two.
class LevelBook {
 public:
  struct Status {
    int stars = 0;
    bool solved = false;
  };

  /// The sender's book, as it is now. Refuses an unknown country.
  LevelBook(Call& call, int countryId);

  const Country& country() const { return country_; }
  /// Refuses an unknown level.
  const Level& LevelById(int id) const;
  /// Null until the level is started or bought.
  const Status* StatusOf(const Level& level) const;
  bool IsSolved(const Level& level) const;
  /// Gives the level a status if it has none, and keeps the better of the two results.
  void Record(const Level& level, Status result);

  bool IsAreaOpen(int areaId) const;
  std::string AreaName(int areaId) const;
  /// Refuses unless the player may start the level.
  void RequireAccess(const Level& level) const;
  /// The locked level after the frontier, as a player with or without VIP may buy it. Null if there is none.
  const Level* Offer(bool vip) const;

  /// Of the pictures, that is the normal levels.
  int Stars() const;
  int CountSolved(Level::Kind kind, int leastStars = 0) const;
  bool HasEveryPicture() const;

 private:
  /// How many levels, from the first on, lie behind the frontier or on it. A members' level on the way is
  /// open to a member, but holds nobody up.
  size_t Reach() const;
  /// The same, from the furthest level that the player has begun, or from the furthest but members' levels.
  size_t ReachFrom(bool membersLevels) const;

  Database& db_;
  Player player_;
  const Country& country_;
  std::map<int, Status> statuses_;
};

}  // namespace server
