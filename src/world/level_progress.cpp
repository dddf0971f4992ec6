/*
 * Turns the server's level statuses into flags on the shared level records of one country.
 * RefreshData first copies each status into its record, noting the furthest level, then opens
 * everything up to that level and, if it has been solved, what comes after it. Gold offers are
 * applied separately by RefreshGoldLock, and OpenBought opens levels after a purchase. The walks
 * rely on the records being in the order of play.
 */
#include "world/level_progress.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "framework/red_manager.h"
#include "protocol/envelope.pb.h"

// Keeps a reference to the country's table. The methods are const for this object, yet they change
// the records that the rest of the game reads.
LevelProgress::LevelProgress(CountryEnum country) : levels_(GlobalData::Instance().LevelsOf(country)) {}

bool LevelProgress::IsOutOfReach(const LevelData& level) {
  return level.isVip && !UserInfoModel::Instance().IsVip();
}

LevelDataPtr LevelProgress::RefreshData(const protocol::RequestGameLevelStatus_S2C& statuses,
                                        const std::set<int>& newerVideos) const {
  LevelDataPtr furthest, furthestButMembers;
  const auto further = [](const LevelDataPtr& level, const LevelDataPtr& than) {
    return !than || level->levelId > than->levelId;
  };
  for (const protocol::LevelStatus& status : statuses.statuslist()) {
    const LevelDataPtr known = levels_.Find(status.gamelevel());
    // Read before RefreshLevelData, which clears isVip on the record.
    const bool isMembers = known && known->isVip;
    const LevelDataPtr level = RefreshLevelData(status, newerVideos);
    if (!level) continue;
    if (further(level, furthest)) furthest = level;
    if (!isMembers && further(level, furthestButMembers)) furthestButMembers = level;
  }
  // Without a status for a known level nothing is opened here, and the first level is the one to
  // try. An empty table gives null.
  if (!furthest) return levels_.empty() ? nullptr : levels_.front().second;

  const LevelDataPtr next = OpenFrom(furthest);
  // A members' level that is begun and not solved holds nobody up either.
  if (furthestButMembers && furthestButMembers != furthest) OpenFrom(furthestButMembers);
  return next;
}

LevelDataPtr LevelProgress::OpenFrom(const LevelDataPtr& furthest) const {
  OpenUpTo(*furthest);
  // A level that is not special and has no stars must be tried again, so it is returned itself.
  // With 2 stars the walk goes on behind it, and a special level never holds the player up.
  if (furthest->levelType != LevelType::SPECIAL && furthest->curStarCount <= 0) return furthest;
  const LevelDataPtr next = OpenAfter(*furthest);
  return next ? next : furthest;
}

LevelDataPtr LevelProgress::RefreshLevelData(const protocol::LevelStatus& status,
                                             const std::set<int>& newerVideos) const {
  LevelDataPtr level = levels_.FindOrLog(status.gamelevel(), "level");
  if (!level) return nullptr;
  const bool isSpecial = level->levelType == LevelType::SPECIAL;
  level->isPass = status.hassuccessplay();
  level->curStarCount = status.maxstar();
  level->isVip = false;  // What a member has begun stays theirs.
  const bool isVideoOffered = status.hassuccessplay() && !status.islookadv();
  // An isLookedAd of false puts the video reward on offer. A level in newerVideos keeps its flag,
  // as this older status would offer the same reward again.
  if (isVideoOffered && !newerVideos.contains(level->levelId)) level->isLookedAd = false;
  // Must follow the line above, so that a special level ends up without a video reward even when
  // it has been passed.
  if (isSpecial) level->isLookedAd = true;
  level->isLookAdUnlock = isSpecial && !status.success();
  return level;
}

void LevelProgress::OpenUpTo(const LevelData& furthest) const {
  for (const LevelDataPtr& level : levels_.records()) {
    if (IsOutOfReach(*level)) continue;
    level->isLock = level->isGoldLock = false;
    if (level->levelType == LevelType::SPECIAL) {
      level->isRepeatComplete = GameTables::IsPlayedToday(level->levelId);
    }
    // Compared by address, so furthest has to be the table's own record; a copy would never match
    // and the whole table would be opened.
    if (level.get() == &furthest) return;
  }
}

LevelDataPtr LevelProgress::OpenAfter(const LevelData& furthest) const {
  LevelDataPtr frontier;
  // The level has to be in the table, since there is nothing to step to from the end. Suppose 7 is
  // special, 8 for members and 9 normal, after level 6. A member gets 7, 8 and 9 opened and is
  // sent to 8; anyone else gets 7 and 9 and is sent to 9.
  for (auto entry = std::next(levels_.find(furthest.levelId)); entry != levels_.end(); ++entry) {
    const LevelDataPtr& level = entry->second;
    if (IsOutOfReach(*level)) continue;
    OpenAsNew(*level);
    if (level->levelType == LevelType::SPECIAL) continue;
    if (!frontier) frontier = level;
    // A member's own levels hold nobody up: what is open without membership stays open with it.
    if (!level->isVip) return frontier;
  }
  return frontier;
}

void LevelProgress::OpenAsNew(LevelData& level) {
  level.isLock = level.isGoldLock = false;
  // isLookedAd starts as true, so a new level offers no video reward until a status says that it
  // was passed without one.
  level.isNewUnlock = level.isLookedAd = true;
  level.isLookAdUnlock = level.lookAdType == LookAdType::ALL ||
                         (level.lookAdType == LookAdType::NOTVIP && !UserInfoModel::Instance().IsVip());
  RedManager::Instance().SetRed(RedManager::GetCountryRed(level.countryId).UnLockLevel, true);
}

void LevelProgress::RefreshGoldLock(const protocol::RequestGameLevelStatus_S2C& statuses) const {
  for (const protocol::UnLockLevelStatus& offer : statuses.unlocklevels()) {
    const LevelDataPtr level = levels_.FindOrLog(offer.gamelevel(), "level");
    if (!level || IsOutOfReach(*level)) continue;
    // Belongs after RefreshData, because opening a level clears isGoldLock and would wipe out an
    // offer set earlier.
    level->isGoldLock = true;
    level->unlockGold = offer.gold();
  }
}

void LevelProgress::OpenBought(const LevelData& level) const {
  // Starts with the bought level itself, so a normal one ends the loop at once. A special 7 before
  // a normal 8 opens both. An id that the table lacks opens nothing.
  for (auto entry = levels_.find(level.levelId); entry != levels_.end(); ++entry) {
    OpenAsNew(*entry->second);
    if (entry->second->levelType == LevelType::NORMAL) return;
  }
}
