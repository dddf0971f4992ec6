// What the player owns and uses of the shop's goods. None of it needs the shop to be open.
#pragma once

#include "account/records/shop_data.h"
#include "engine/prelude.h"

/// The tint of something that is still out of reach.
inline constexpr Color kSilhouette{0, 0, 0, 0.22f};

namespace goods {

SpritePtr SpriteOf(const ShopData& good);
/// A pack of tools is used up, and can be had again.
bool IsPack(const ShopData& good);
/// A picture of a country that is still locked.
bool IsOutOfReach(const ShopData& good);

/// The id of the avatar, music or picture that is in use where `good` would go. Empty for other goods.
std::string InUseInPlaceOf(const ShopData& good);
/// Brings every row's `isCurUse` into line with the player's choices.
void MarkInUse();

/// The server has given it: a pack adds its tools, anything else is owned from now on.
void Receive(ShopData& good);

}  // namespace goods
