// The shop's goods: who owns what, and earning them by gold, videos or shares.
#include <algorithm>
#include <array>

#include "server/game/rules.h"

namespace server {
namespace {

/// The single bulb and the single rocket that a play screen sells, where the last coin buys them.
constexpr std::array kPlayScreenTools{8001, 8002};

// A good that the player has not worked towards has no row, and the callers count on that reading
// as 0.
int CountMade(Call& call, const Good& good) {
  return static_cast<int>(call.db.Number("SELECT made FROM goods_progress WHERE player = ? AND good = ?",
                                         {call.player().Id(), good.id}));
}

// Only kept goods are limited to one. Bulbs and rockets can be had again and again.
void RequireUnowned(const Player& player, const Good& good) {
  Require(!good.IsKept() || !player.Owns(good), pb::ERROR_WALLET_SKU_FINISH_BUY);
}

void Grant(Player player, const Good& good) {
  if (good.type == Good::Type::Bulbs) return player.Give({.bulbs = good.amount});
  if (good.type == Good::Type::Rockets) return player.Give({.rockets = good.amount});
  // Whatever is neither bulbs nor rockets must be something to keep, which is recorded as a mark
  // and not as a number.
  Require(good.IsKept(), pb::ERROR_WALLET_SKU_ERROR);
  player.Mark(mark::kGoodOwned, good.id);
}

void List(Call& call) {
  const Player player = call.player();
  auto& reply = *call.reply.mutable_requestskulist();
  for (const Good& good : call.tables().goods) {
    const bool owned = good.IsKept() && player.Owns(good);
    const int made = owned ? 0 : CountMade(call, good);
    // Only goods that are owned or partly earned are sent, so the client must take a missing one
    // as neither.
    if (!owned && made == 0) continue;
    pb::ShopInfo& entry = *reply.add_shopinfo();
    entry.set_skuids(good.id);
    entry.set_surplusnum(made);
    entry.set_isfave(owned);
  }
}

void Buy(Call& call) {
  const auto& request = call.request.requestbuysku();
  Player player = call.player();
  auto& reply = *call.reply.mutable_requestbuysku();
  reply.set_skuid(request.skuid());
  reply.set_payment(request.payment());
  if (request.payment() != pb::PAY_5) return PlaceOrder(call);

  // A share is reported as a purchase with gold.
  const Good& good = Required(FindById(call.tables().goods, request.skuid()), pb::ERROR_WALLET_SKU_ERROR);
  // This path charges nothing: it counts one share and reports the progress, which is 0 once the
  // good is granted.
  if (good.way == Good::Way::Shares) {
    reply.set_surplusnum(std::to_string(AdvanceTowards(call, good)));
  } else {
    Require(good.way == Good::Way::Gold, pb::ERROR_WALLET_SKU_ERROR);
    // Ownership is checked before the charge, so asking again for a kept good costs no gold.
    RequireUnowned(player, good);
    const bool isPlayScreenTool = std::ranges::count(kPlayScreenTools, good.id) > 0;
    isPlayScreenTool ? player.Charge(good.price) : player.ChargeBeyond(good.price);
    Grant(player, good);
  }
  // Read after the grant, so that the reply shows the new counts.
  const Holdings holdings = player.GetHoldings();
  reply.set_autotagnumber(holdings.bulbs);
  reply.set_minrocket(holdings.rockets);
}

}  // namespace

// Counts one step and grants the good at the last. With needed = 3, successive calls return 1, 2
// and then 0. The count restarts at 0, so bulbs and rockets can be earned anew, while a kept good
// is refused from then on.
int AdvanceTowards(Call& call, const Good& good) {
  RequireUnowned(call.player(), good);
  int made = CountMade(call, good) + 1;
  if (made >= good.needed) {
    Grant(call.player(), good);
    made = 0;
  }
  call.db.Change("REPLACE INTO goods_progress VALUES (?, ?, ?)", {call.player().Id(), good.id, made});
  return made;
}

const Good& OwnedGood(Call& call, const std::string& id, Good::Type type) {
  // Comparing as text means that an id which is no number simply matches nothing, and "08001" does
  // not pass for 8001.
  for (const Good& good : call.tables().goods) {
    if (std::to_string(good.id) == id && good.type == type && call.player().Owns(good)) return good;
  }
  // An unknown id, a good of another type and one that is not owned all end in the same refusal.
  throw Refusal{pb::ERROR_WALLET_SKU_ERROR};
}

Routes ShopRoutes() {
  return {{pb::REQUEST_SKU_LIST_C2S, List, pb::REQUEST_SKU_LIST_S2C},
          {pb::REQUEST_BUY_SKU_C2S, Buy, pb::REQUEST_BUY_SKU_S2C}};
}

}  // namespace server
