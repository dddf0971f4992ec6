// Achievements. Progress is counted afresh from the settled plays, so only claims are stored.
#include <fmt/format.h>

#include "server/game/rules.h"

namespace server {
namespace {

/// Today's wins for a daily achievement, else the levels ever solved in its country.
int Progress(Call& call, const Achievement& achievement) {
  const int64_t player = call.player().Id();
  const int64_t count =
      achievement.IsDaily()
          ? call.db.Number("SELECT COUNT(*) FROM plays WHERE player = ? AND won AND settled_day = ?",
                           {player, call.today})
          : call.db.Number("SELECT COUNT(*) FROM levels WHERE player = ? AND solved AND country = ?",
                           {player, achievement.country});
  // The client shows it as a fraction of the goal.
  return static_cast<int>(std::min<int64_t>(count, achievement.goal));
}

bool IsReached(Call& call, const Achievement& achievement) {
  return Progress(call, achievement) == achievement.goal;
}

/// A daily achievement can be claimed anew each day.
std::string ClaimName(const Call& call, const Achievement& achievement) {
  return achievement.IsDaily() ? fmt::format("{}/{}", achievement.id, call.today)
                               : std::to_string(achievement.id);
}

bool IsClaimed(const Call& call, const Achievement& achievement) {
  return call.player().Has(mark::kAchievementClaimed, ClaimName(call, achievement));
}

void List(Call& call) {
  auto& reply = *call.reply.mutable_requestachievementslist();
  for (const Achievement& achievement : call.tables().achievements) {
    pb::AchievementData& entry = *reply.add_achievementdata();
    entry.set_achievementids(achievement.id);
    entry.set_state(IsClaimed(call, achievement));
    entry.set_currentwinnumber(Progress(call, achievement));
  }
}

void AnyToClaim(Call& call) {
  const auto waits = [&](const Achievement& one) { return IsReached(call, one) && !IsClaimed(call, one); };
  call.reply.mutable_requestachievementsstatus()->set_hasunreceivereward(
      std::ranges::any_of(call.tables().achievements, waits));
}

void Claim(Call& call) {
  Player player = call.player();
  const Achievement& achievement = Required(
      FindById(call.tables().achievements, call.request.requestgetgift().id()), pb::ERROR_PARAM_ERROR);
  Require(IsReached(call, achievement), pb::ERROR_ACHIEVEMENT_NO_FINISH);
  Require(player.Mark(mark::kAchievementClaimed, ClaimName(call, achievement)),
          pb::ERROR_ACHIEVEMENT_GIFT_GET);
  if (achievement.givesGold) return player.Give({.gold = achievement.reward});
  player.Mark(mark::kSouvenirOwned, achievement.reward);
}

}  // namespace

std::set<int> ReachedAchievements(Call& call) {
  std::set<int> reached;
  for (const Achievement& achievement : call.tables().achievements) {
    if (IsReached(call, achievement)) reached.insert(achievement.id);
  }
  return reached;
}

Routes AchievementRoutes() {
  return {{pb::REQUEST_ACHIEVEMENTS_LIST_C2S, List, pb::REQUEST_ACHIEVEMENTS_LIST_S2C},
          {pb::REQUEST_ACHIEVEMENTS_STATUS_C2S, AnyToClaim, pb::REQUEST_ACHIEVEMENTS_STATUS_S2C},
          {pb::REQUEST_GET_GIFT_C2S, Claim}};
}

}  // namespace server
