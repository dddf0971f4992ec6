// One player's rows in the database: what they hold, and what they have done once and for all.
#pragma once

#include <string>

#include "server/game/database.h"
#include "server/game/tables.h"
#include "server/local_server.h"

namespace server {

/// Kinds of things that a player either has or has not. The texts are stored.
namespace mark {
inline constexpr char kAchievementClaimed[] = "achievement";
inline constexpr char kActionDone[] = "action";
inline constexpr char kAreaBought[] = "area";
inline constexpr char kCodeRedeemed[] = "code";
inline constexpr char kCountryBought[] = "country";
inline constexpr char kCountryLit[] = "lit";
inline constexpr char kGoodOwned[] = "good";
inline constexpr char kOpenedByVideo[] = "video";
inline constexpr char kSouvenirOwned[] = "souvenir";
inline constexpr char kVideoGoldTaken[] = "video gold";
}  // namespace mark

class Player {
 public:
  Player(Database& db, int64_t id) : db_(db), id_(id) {}

  int64_t Id() const { return id_; }

  Holdings GetHoldings() const;
  void SetHoldings(const Holdings& holdings);
  bool IsVip() const { return GetHoldings().vip; }
  /// Adds to what the player holds. VIP is for life.
  void Give(const Holdings& gift);
  /// Refuses if the player has too little.
  void Charge(int gold);
  /// Refuses unless the player holds more than `gold`: goods of the shop and countries are sold so.
  void ChargeBeyond(int gold);

  bool Owns(const Good& good) const { return good.ownedAtFirst || Has(mark::kGoodOwned, good.id); }

  bool Has(const char* kind, std::string_view name) const;
  bool Has(const char* kind, int id) const { return Has(kind, std::to_string(id)); }
  /// False if the player had it already.
  bool Mark(const char* kind, std::string_view name);
  bool Mark(const char* kind, int id) { return Mark(kind, std::to_string(id)); }

 private:
  Database& db_;
  int64_t id_;
};

}  // namespace server
