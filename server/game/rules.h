// The game's rules, one file an area in rules/: the requests that each serves, and what it offers the others.
#pragma once

#include <set>

#include "server/game/call.h"

namespace server {

Routes AccountRoutes();
Routes AchievementRoutes();
Routes AdvertRoutes();
Routes CountryRoutes();
Routes LevelRoutes();
Routes PaymentRoutes();
Routes ProfileRoutes();
Routes RedeemRoutes();
Routes ShopRoutes();
Routes SignInRoutes();
Routes SocialRoutes();
Routes SystemRoutes();

// accounts.cpp
void DescribeAccount(Call& call, pb::UserOtherInfo& info);

// achievements.cpp
std::set<int> ReachedAchievements(Call& call);

// payments.cpp
/// VIP's price, and the gold that comes with it, whether it is bought or redeemed. The client learns both
/// from us, so no table holds them.
inline constexpr Good kVip{.price = 30, .amount = 1000};
/// Answers a request to buy with money.
void PlaceOrder(Call& call);
/// Credits the order, unless that has been done before. False if there is no such order.
bool CreditOrder(Call& call, std::string_view orderId);

// profile.cpp
void DescribeProfile(Call& call, int64_t player, pb::SimpleUserInfo& info);
bool IsFitNickName(const std::string& name);

// shop.cpp
/// Counts one video or share towards a good. Gives the count made, or 0 when that has earned it.
int AdvanceTowards(Call& call, const Good& good);
/// Refuses unless the id is that of a good of this type which the sender owns.
const Good& OwnedGood(Call& call, const std::string& id, Good::Type type);

// sign_in.cpp
bool HasSignedToday(Call& call);

}  // namespace server
