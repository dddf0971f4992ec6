// The daily sign-in. A player's weeks run from the day on which they joined.
#include <fmt/format.h>

#include "server/game/rules.h"

namespace server {
namespace {

struct Reward {
  pb::GoodType type;
  int count;
  // Set only for an avatar; 0 for gold, bulbs and rockets.
  int good = 0;
};

constexpr int kDaysInWeek = 7;
constexpr Reward kRewards[kDaysInWeek] = {{pb::AUTO_GOLD, 50},  {pb::AUTO_TAG, 1},    {pb::AUTO_GOLD, 80},
                                          {pb::AUTO_ROCKET, 3}, {pb::AUTO_GOLD, 120}, {pb::AUTO_TAG, 2},
                                          {pb::AUTO_GOLD, 300}};

// Days count from 1970-01-01, so day 31 gives "1970-02-01". Sign compares this text with the
// client's, so the zero padding matters.
std::string DateText(int day) {
  const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
  return fmt::format("{:04}-{:02}-{:02}", int{date.year()}, unsigned{date.month()}, unsigned{date.day()});
}

int FirstDayOfWeek(Call& call) {
  const auto joined =
      static_cast<int>(call.db.Number("SELECT created_day FROM players WHERE id = ?", {call.player().Id()}));
  // The calendar may have been set back, to before that day.
  return call.today - ((call.today - joined) % kDaysInWeek + kDaysInWeek) % kDaysInWeek;
}

// An empty result also serves as the test for a day not yet signed.
std::optional<Reward> RewardTaken(Call& call, int day) {
  const auto rows = call.db.Query("SELECT type, count, good FROM sign_ins WHERE player = ? AND day = ?",
                                  {call.player().Id(), day});
  if (rows.empty()) return std::nullopt;
  return Reward{static_cast<pb::GoodType>(rows[0].Int(0)), rows[0].Int(1), rows[0].Int(2)};
}

/// The last day gives an avatar that would cost gold, for as long as the player lacks one.
Reward RewardDue(Call& call, int dayOfWeek) {
  if (dayOfWeek == kDaysInWeek - 1) {
    for (const Good& good : call.tables().goods) {
      const bool forSale = good.type == Good::Type::Avatar && good.way == Good::Way::Gold;
      // The first such avatar in table order is given. Once the player owns them all, the last day
      // falls back to its gold in kRewards.
      if (forSale && !call.player().Owns(good)) return {pb::AUTO_AVATAR, 1, good.id};
    }
  }
  return kRewards[dayOfWeek];
}

void Grant(Player player, const Reward& reward) {
  if (reward.type == pb::AUTO_GOLD) player.Give({.gold = reward.count});
  if (reward.type == pb::AUTO_TAG) player.Give({.bulbs = reward.count});
  if (reward.type == pb::AUTO_ROCKET) player.Give({.rockets = reward.count});
  if (reward.type == pb::AUTO_AVATAR) player.Mark(mark::kGoodOwned, reward.good);
}

void Describe(const Reward& reward, auto& message) {
  message.set_goodtype(reward.type);
  message.set_goodid(reward.good);
  message.set_goodcount(reward.count);
}

void Week(Call& call) {
  const int first = FirstDayOfWeek(call);
  auto& reply = *call.reply.mutable_requestsignrecord();
  for (int i = 0; i < kDaysInWeek; ++i) {
    const std::optional<Reward> taken = RewardTaken(call, first + i);
    pb::SignDate& entry = *reply.add_dates();
    entry.set_datetime(DateText(first + i));
    entry.set_finishsign(taken.has_value());
    // A signed day shows what was recorded, since RewardDue would name the next avatar as soon as
    // this one is owned.
    Describe(taken ? *taken : RewardDue(call, i), entry);
  }
}

void Sign(Call& call) {
  const std::string& date = call.request.requestsign().datetime();
  const Player player = call.player();
  const int first = FirstDayOfWeek(call);
  // VIPs may make up yesterday, but only within the same week. On the first day of a week,
  // yesterday would have the index -1, which kRewards does not have.
  const bool makesUp = date == DateText(call.today - 1) && call.today > first && player.IsVip();
  Require(makesUp || date == DateText(call.today), pb::ERROR_DONT_SIGN_TIME);
  const int day = makesUp ? call.today - 1 : call.today;
  // Must come before Grant, so that a second request for the same day gives nothing.
  Require(!RewardTaken(call, day), pb::ERROR_ALREADY_SIGN);

  const Reward reward = RewardDue(call, day - first);
  Grant(player, reward);
  // No columns are named, so the values must stay in the table's own column order.
  call.db.Change("INSERT INTO sign_ins VALUES (?, ?, ?, ?, ?)",
                 {player.Id(), day, int{reward.type}, reward.good, reward.count});
  auto& reply = *call.reply.mutable_requestsign();
  // Counted after the insert, so it includes this sign-in. It is the total over all weeks, not a
  // run of days.
  reply.set_sumdays(
      static_cast<int>(call.db.Number("SELECT COUNT(*) FROM sign_ins WHERE player = ?", {player.Id()})));
  Describe(reward, reply);
}

}  // namespace

// Making up yesterday does not count as signing today.
bool HasSignedToday(Call& call) { return RewardTaken(call, call.today).has_value(); }

Routes SignInRoutes() {
  return {{pb::REQUEST_SIGN_RECORD_C2S, Week, pb::REQUEST_SIGN_RECORD_S2C},
          {pb::REQUEST_SIGN_C2S, Sign, pb::REQUEST_SIGN_S2C}};
}

}  // namespace server
