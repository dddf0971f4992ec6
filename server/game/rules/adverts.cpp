// The order of the advert networks, and what a watched video earns.
#include "server/game/level_book.h"
#include "server/game/rules.h"
#include "server/game/secrets.h"

namespace server {
namespace {

using Report = pb::ReportAdvertRecord_C2S;

constexpr std::string_view kViewReport = "1";
constexpr std::string_view kRewardReport = "2";
constexpr int kVideoGoldFactor = 2;

void PlayOrder(Call& call) {
  auto& reply = *call.reply.mutable_requestplayorder();
  // The order of this list is the order that the reply gives.
  for (const auto network : {pb::CHUAN_SHAN_JIA, pb::TENG_XUN, pb::BAIDU}) reply.add_platformtype(network);
  const std::string device = Digest(call.request.requestplayorder().machinecode());
  // The insert changes a row only for a digest not stored before, so a device is first exactly
  // once, whichever player uses it.
  reply.set_isfirst(call.db.Change("INSERT OR IGNORE INTO devices VALUES (?)", {device}));
}

void OpenLevel(Call& call, const Report& report) {
  const LevelBook book(call, report.countryid());
  const Level& level = book.LevelById(report.gamelevel());
  // Access comes before the mark, so a video cannot open a level that the player has not reached.
  // The mark is what NeedsVideo in levels.cpp looks for.
  book.RequireAccess(level);
  call.player().Mark(mark::kOpenedByVideo, level.id);
}

/// The result panel names the level by its play, the start popup by its id.
std::pair<int, int> CountryAndLevel(Call& call, const Report& report) {
  // A report without a play is taken at its word for country and level; the caller still checks
  // both against the book. With a play, the stored row decides, and what the report says about
  // them is ignored.
  if (report.recordid() == 0) return {report.countryid(), report.gamelevel()};
  // The player is part of the condition, so the id of somebody else's play finds nothing and is
  // refused.
  const auto plays = call.db.Query("SELECT country, level FROM plays WHERE id = ? AND player = ?",
                                   {report.recordid(), call.player().Id()});
  Require(!plays.empty(), pb::ERROR_COUNTRY_OR_LEVEL_NULL);
  return {plays[0].Int(0), plays[0].Int(1)};
}

int GrantLevelGold(Call& call, const Report& report) {
  const auto [countryId, levelId] = CountryAndLevel(call, report);
  const LevelBook book(call, countryId);
  const Level& level = book.LevelById(levelId);
  // Only a solved picture pays. This must stand before Mark, which would otherwise note the reward
  // as taken for a level that has none.
  Require(level.kind == Level::Kind::Normal && book.IsSolved(level), pb::ERROR_ADV_TYPE_CONFIG_UNLIKE);
  // One mark for each level, not for each play: winning the same picture again does not bring a
  // second video reward.
  Require(call.player().Mark(mark::kVideoGoldTaken, level.id), pb::ERROR_ACHIEVEMENT_GIFT_GET);
  // Based on the gold for the most stars, whatever the player achieved. If that entry were 50, the
  // video would give 100 even after a win with one star.
  const int gold = kVideoGoldFactor * level.starGold[kMostStars];
  call.player().Give({.gold = gold});
  return gold;
}

int AdvanceGood(Call& call, const Report& report) {
  const Good& good = Required(FindById(call.tables().goods, report.storeid()), pb::ERROR_WALLET_SKU_ERROR);
  Require(good.way == Good::Way::Videos, pb::ERROR_ADV_TYPE_CONFIG_UNLIKE);
  // The number reaches the client as storenumber: the videos counted so far, or 0 once the good is
  // earned.
  return AdvanceTowards(call, good);
}

void Record(Call& call) {
  const Report& report = call.request.reportadvertrecord();
  // A view gets only a common result: the client would take any other answer for a reward's.
  if (report.reporttype() == kViewReport) return;
  Require(report.reporttype() == kRewardReport, pb::ERROR_PARAM_ERROR);

  auto& reply = *call.reply.mutable_reportadvertrecord();
  reply.set_advert_operate_type(report.advert_operate_type());
  // Success is set ahead of the work. If a step below refuses, the Refusal replaces this reply
  // with a failed common result.
  reply.set_success(true);
  switch (report.advert_operate_type()) {
    case pb::UNLOCK:
      return OpenLevel(call, report);
    case pb::FINISH:
      return reply.set_gold(GrantLevelGold(call, report));
    case pb::STORE:
      return reply.set_storenumber(AdvanceGood(call, report));
    default:
      throw Refusal{pb::ERROR_ADV_TYPE_CONFIG_UNLIKE};
  }
}

}  // namespace

Routes AdvertRoutes() {
  return {{pb::REQUEST_PLAY_ORDER_C2S, PlayOrder, pb::REQUEST_PLAY_ORDER_S2C},
          {pb::REPORT_ADVERT_RECORD_C2S, Record, pb::REPORT_ADVERT_RECORD_S2C}};
}

}  // namespace server
