/*
 * Reads and writes one player's holdings in `players` and their yes-or-no facts in `marks`.
 * Nothing is cached, so each call sees the rows as they are now. Gifts and charges both end in
 * SetHoldings, which writes all four values at once from a fresh read.
 */
#include "server/game/player.h"

#include "server/game/refusal.h"

namespace server {

Holdings Player::GetHoldings() const {
  const Database::Row row =
      db_.Query("SELECT gold, vip, bulbs, rockets FROM players WHERE id = ?", {id_}).at(0);
  // The fields are filled by position, so the SELECT must name its columns in the order of
  // Holdings.
  return {row.Long(0), row.Bool(1), row.Int(2), row.Int(3)};
}

void Player::SetHoldings(const Holdings& holdings) {
  db_.Change("UPDATE players SET gold = ?, vip = ?, bulbs = ?, rockets = ? WHERE id = ?",
             {holdings.gold, int{holdings.vip}, holdings.bulbs, holdings.rockets, id_});
}

void Player::Give(const Holdings& gift) {
  const Holdings held = GetHoldings();
  SetHoldings(
      {held.gold + gift.gold, held.vip || gift.vip, held.bulbs + gift.bulbs, held.rockets + gift.rockets});
}

void Player::Charge(int gold) {
  Require(GetHoldings().gold >= gold, pb::ERROR_WALLET_GOLD_NOT_ENOUGH);
  // The other fields of the gift stay zero and false, so only gold changes. Charge(100) on exactly
  // 100 gold passes and leaves 0.
  Give({.gold = -gold});
}

void Player::ChargeBeyond(int gold) {
  Require(GetHoldings().gold > gold, pb::ERROR_WALLET_GOLD_NOT_ENOUGH);
  Give({.gold = -gold});
}

bool Player::Has(const char* kind, std::string_view name) const {
  return db_.Number("SELECT 1 FROM marks WHERE player = ? AND kind = ? AND name = ?", {id_, kind, name});
}

bool Player::Mark(const char* kind, std::string_view name) {
  // An ignored insert changes no row, and that is what turns into false for a fact already stored.
  return db_.Change("INSERT OR IGNORE INTO marks VALUES (?, ?, ?)", {id_, kind, name});
}

}  // namespace server
