// Opening levels and areas, starting and settling a play, and spending tools.
#include "server/game/level_book.h"
#include "server/game/rules.h"

namespace server {
namespace {

using Kind = Level::Kind;

// The price of one purchase, however many levels it opens.
constexpr int kLevelPrice = 100;

// Whether a video still stands between the player and this level. Video::Everybody asks members
// too, while Video::AllButVip lets them pass. Once OpenLevel in adverts.cpp has set the mark, the
// answer stays false for that level.
bool NeedsVideo(const Player& player, const Level& level) {
  const bool asked =
      level.video == Level::Video::Everybody || (level.video == Level::Video::AllButVip && !player.IsVip());
  return asked && !player.Has(mark::kOpenedByVideo, level.id);
}

void Statuses(Call& call) {
  const Player player = call.player();
  const LevelBook book(call, call.request.requestgamelevelstatus().countryid());
  auto& reply = *call.reply.mutable_requestgamelevelstatus();
  for (const Level& level : book.country().levels) {
    const LevelBook::Status* status = book.StatusOf(level);
    // Levels neither started nor bought are left out of the reply, and the client works out from
    // the rest what is open.
    if (!status) continue;
    pb::LevelStatus& entry = *reply.add_statuslist();
    entry.set_gamelevel(level.id);
    entry.set_maxstar(status->stars);
    entry.set_hassuccessplay(status->solved);
    // False only for a special level that still waits for its video. For other kinds it is true,
    // whatever their video setting.
    entry.set_success(level.kind != Kind::Special || !NeedsVideo(player, level));
    // Only pictures have a video reward; for the others the client must not offer one.
    entry.set_islookadv(level.kind != Kind::Normal || player.Has(mark::kVideoGoldTaken, level.id));
  }
  // At most one level is offered, the one that BuyLevel will accept for the same player.
  if (const Level* offer = book.Offer(player.IsVip())) {
    pb::UnLockLevelStatus& entry = *reply.add_unlocklevels();
    entry.set_gamelevel(offer->id);
    entry.set_gold(kLevelPrice);
  }
}

// Sells the offered level and opens what follows it up to the next picture. Every check comes
// before the charge, and the levels are recorded only once it has gone through.
void BuyLevel(Call& call) {
  const auto& request = call.request.requestunlockgamelevel();
  Player player = call.player();
  LevelBook book(call, request.countryid());
  const Level& level = book.LevelById(request.gamelevel());
  const bool vip = player.IsVip();
  // Having a status at all means that the level was started or bought, even if it is unsolved and
  // has no stars.
  Require(!book.StatusOf(level), pb::ERROR_ALREADY_BUY);
  Require(vip || !level.vipOnly, pb::ERROR_VIP_ONLY);
  // The offer on the player's screen may date from before their VIP.
  const bool offered = &level == book.Offer(vip) || &level == book.Offer(false);
  // The level is matched to the offer by address, so both must point into the same country's
  // table. The area is a separate condition: paying for a level does not open a closed area.
  Require(offered && book.IsAreaOpen(level.area), pb::ERROR_LEVEL_NO_ACTIVATE);
  player.Charge(kLevelPrice);

  // The client opens everything from there up to the next picture.
  for (const Level& opened : std::span(&level, std::to_address(book.country().levels.end()))) {
    // An empty result gives a level its status without stars, and takes nothing from one that has
    // a better result. A members' level is skipped for other players, but does not end the walk.
    if (vip || !opened.vipOnly) book.Record(opened, {});
    // Stops after recording, so the picture itself is opened too. Buying a tutorial that is
    // followed by a special level and a picture opens all three; buying a picture opens just that
    // one.
    if (opened.kind == Kind::Normal) break;
  }
  auto& reply = *call.reply.mutable_requestunlockgamelevel();
  reply.set_countryid(request.countryid());
  reply.set_gamelevel(level.id);
}

void Areas(Call& call) {
  const LevelBook book(call, call.request.requestcountrypagedata().countryid());
  auto& reply = *call.reply.mutable_requestcountrypagedata();
  reply.set_countryid(book.country().id);
  for (const Area& area : book.country().areas) {
    pb::CountryPageData& entry = *reply.add_countrypagedata();
    entry.set_blockid(area.id);
    entry.set_isunlock(book.IsAreaOpen(area.id));
  }
}

// Sells one area of a country, after which its levels pass the area check in BuyLevel.
void BuyArea(Call& call) {
  const auto& request = call.request.requestcountrypageunlock();
  const LevelBook book(call, request.countryid());
  const Area& area =
      Required(FindById(book.country().areas, request.blockid()), pb::ERROR_COUNTRY_OR_LEVEL_NULL);
  Require(!book.IsAreaOpen(area.id), pb::ERROR_ALREADY_BUY);
  // Areas are sold in the order of their ids: area 3 can be bought only when area 2 is open.
  Require(book.IsAreaOpen(area.id - 1), pb::ERROR_LEVEL_NO_ACTIVATE);
  call.player().Charge(area.price);
  // Stored under the name that the book gives the area, not under the bare id as other marks are.
  call.player().Mark(mark::kAreaBought, book.AreaName(area.id));

  auto& reply = *call.reply.mutable_requestcountrypageunlock();
  reply.set_countryid(request.countryid());
  reply.set_blockid(area.id);
}

// Opens a play and hands out its id, which the client sends back to settle the play or to claim
// its video gold.
void Start(Call& call) {
  const auto& request = call.request.requeststartgame();
  LevelBook book(call, request.countryid());
  const Level& level = book.LevelById(request.gamelevel());
  // Must come before Record. What is open is worked out from the statuses, so a status on a locked
  // level would open everything before it as well.
  book.RequireAccess(level);
  // Gives a new level its first status. On a replay the empty result is the worse one, so earlier
  // stars stay.
  book.Record(level, {});
  // The row starts without a settled_day, and that is how Settle knows that the play is still
  // running.
  const int64_t record =
      call.db.Number("INSERT INTO plays (player, country, level) VALUES (?, ?, ?) RETURNING id",
                     {call.player().Id(), request.countryid(), level.id});
  call.reply.mutable_requeststartgame()->set_recordid(static_cast<int32_t>(record));
}

/// A picture pays every time and a special level once. A tutorial pays nothing: the client would not add it.
int GoldFor(const LevelBook& book, const Level& level, int stars) {
  // The stars are used as an index, so they must lie between 0 and kMostStars; Settle has checked
  // that.
  if (level.kind == Kind::Normal) return level.starGold[stars];
  // Looks at the book as it was before this win. Were the win recorded first, a special level
  // would count as solved and never pay.
  return book.IsSolved(level) ? 0 : level.specialGold;
}

/// The ranking sorts by these, so they are kept beside the player.
void UpdateTotals(Call& call, int playTime) {
  int stars = 0;
  int pictures = 0;
  // Stars and pictures are summed afresh from new books, so the result must be recorded before
  // this runs. Play time is added to the old total instead, so this may run only once for each
  // settled play.
  for (const Country& country : call.tables().countries) {
    const LevelBook book(call, country.id);
    stars += book.Stars();
    pictures += book.CountSolved(Kind::Normal);
  }
  call.db.Change("UPDATE players SET stars = ?, pictures = ?, play_time = play_time + ? WHERE id = ?",
                 {stars, pictures, playTime, call.player().Id()});
}

// Closes a play, pays for it and announces new achievements. The state before the play is read
// first, then the row is settled, the gold worked out, the result recorded and the totals renewed;
// each step relies on the ones before it.
void Settle(Call& call) {
  const auto& result = call.request.reportgamesettle();
  Player player = call.player();
  Require(result.star() >= 0 && result.star() <= kMostStars && result.playtime() >= 0, pb::ERROR_PARAM_ERROR);
  // Taken before the play is settled, because the won play itself counts towards wins and days.
  // Later, its achievements would look as if they had been reached before.
  const std::set<int> reachedBefore = ReachedAchievements(call);
  // Also asked before the update, or this play would find itself and never be the first of the
  // day.
  const bool playedToday =
      call.db.Number("SELECT 1 FROM plays WHERE player = ? AND settled_day = ?", {player.Id(), call.today});
  // Only a play of this player that is not yet settled matches, so a repeated report changes
  // nothing, is refused and is not paid twice. Country and level come from the stored row, not
  // from the report.
  const auto plays = call.db.Query(
      "UPDATE plays SET settled_day = ?, won = ?, play_time = ? "
      "WHERE id = ? AND player = ? AND settled_day IS NULL RETURNING country, level",
      {call.today, int{result.success()}, result.playtime(), result.recordid(), player.Id()});
  Require(!plays.empty(), pb::ERROR_REPORT_GAME_SETTLE_TIME);

  LevelBook book(call, plays[0].Int(0));
  const Level& level = book.LevelById(plays[0].Int(1));
  const int gold = result.success() ? GoldFor(book, level, result.star()) : 0;
  // A lost play leaves the level with the status it had, but its time still goes into the totals.
  if (result.success()) book.Record(level, {result.star(), true});
  player.Give({.gold = gold});
  UpdateTotals(call, result.playtime());

  // With 1 and 4 reached before and 1, 4 and 7 now, only 7 is announced. The reward is not given
  // here; the player claims it separately.
  for (const int id : ReachedAchievements(call)) {
    if (reachedBefore.contains(id)) continue;
    call.Push(pb::ALERT_NEW_ACHIEVEMENT_S2C).mutable_alertnewachievement()->set_achievementid(id);
  }
  call.reply.mutable_reportgamesettle()->set_gold(gold);
  call.reply.mutable_reportgamesettle()->set_firsttoday(!playedToday);
}

void UseTool(Call& call) {
  const pb::GoodType type = call.request.requestuseautotag().goodtype();
  Holdings holdings = call.player().GetHoldings();
  // Checked before the choice below, which would take any type but AUTO_TAG for a rocket.
  Require(type == pb::AUTO_TAG || type == pb::AUTO_ROCKET, pb::ERROR_PARAM_ERROR);
  // Refers into the local holdings, so the decrement changes that copy, and SetHoldings has to
  // write it back.
  int& count = type == pb::AUTO_TAG ? holdings.bulbs : holdings.rockets;
  Require(count > 0, pb::ERROR_AUTO_TAG_NUM_NO);
  --count;
  call.player().SetHoldings(holdings);
  call.reply.mutable_requestuseautotag()->set_goodtype(type);
  // The number left after this use: 3 bulbs become 2, and the reply says 2.
  call.reply.mutable_requestuseautotag()->set_number(count);
}

}  // namespace

Routes LevelRoutes() {
  return {{pb::REQUEST_GAME_LEVEL_STATUS_C2S, Statuses, pb::REQUEST_GAME_LEVEL_STATUS_S2C},
          {pb::REQUEST_UNLOCK_GAME_LEVEL_C2S, BuyLevel, pb::REQUEST_UNLOCK_GAME_LEVEL_S2C},
          {pb::REQUEST_COUNTRY_PAGE_DATA_C2S, Areas, pb::REQUEST_COUNTRY_PAGE_DATA_S2C},
          {pb::REQUEST_COUNTRY_PAGE_UNLOCK_C2S, BuyArea, pb::REQUEST_COUNTRY_PAGE_UNLOCK_S2C},
          {pb::REQUEST_START_GAME_C2S, Start, pb::REQUEST_START_GAME_S2C},
          {pb::REPORT_GAME_SETTLE_C2S, Settle, pb::REPORT_GAME_SETTLE_S2C},
          {pb::REQUEST_USE_AUTO_TAG_C2S, UseTool, pb::REQUEST_USE_AUTO_TAG_S2C}};
}

}  // namespace server
