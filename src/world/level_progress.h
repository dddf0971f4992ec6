// What the server's statuses mean for the level records of one country: which are open, passed or for sale.
#pragma once

#include <set>

#include "account/records/level_data.h"
#include "account/records/record_map.h"
#include "protocol/envelopes.h"

class LevelProgress {
 public:
  explicit LevelProgress(CountryEnum country);

  /// Members' levels are passed over unless the player is one.
  static bool IsOutOfReach(const LevelData& level);

  /// Opens all up to the furthest level that has a status, and what that one has earned. Gives the level that
  /// the player should try next. The levels of `newerVideos` have had a video recorded since these statuses
  /// were asked for, which they may not know of.
  LevelDataPtr RefreshData(const protocol::RequestGameLevelStatus_S2C& statuses,
                           const std::set<int>& newerVideos = {}) const;
  void RefreshGoldLock(const protocol::RequestGameLevelStatus_S2C& statuses) const;
  /// Opens a level that was bought and, unless it is a normal one, those up to the next normal one.
  void OpenBought(const LevelData& level) const;

 private:
  /// Null for a level that the table lacks.
  LevelDataPtr RefreshLevelData(const protocol::LevelStatus& status, const std::set<int>& newerVideos) const;
  /// Opens all up to that one and what it has earned, and gives the level to try next.
  LevelDataPtr OpenFrom(const LevelDataPtr& furthest) const;
  void OpenUpTo(const LevelData& furthest) const;
  /// Gives the first of them that is no special level, if there is one.
  LevelDataPtr OpenAfter(const LevelData& furthest) const;
  static void OpenAsNew(LevelData& level);

  const RecordMap<int, LevelData>& levels_;
};
