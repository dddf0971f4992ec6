// What the ranking's rows and the player card all say about a player.
#pragma once

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "framework/common_bundles.h"
#include "util/runtime_tool.h"

namespace ranked_player {

inline bool IsSelf(const protocol::UserRanking& player) {
  return player.userinfo().userid() == UserInfoModel::Instance().UserId();
}

/// The default one for "-1", and for any avatar that this version of the game lacks.
inline SpritePtr Avatar(const protocol::UserRanking& player) {
  const auto avatar = GlobalData::Instance().iconDatas.Find(player.userinfo().avatar());
  const SpritePtr sprite = avatar ? CommonSprite("Avator", avatar->iconId) : nullptr;
  return sprite ? sprite : CommonSprite("Avator", "icon_0");
}

inline void ShowRecord(const protocol::UserRanking& player, Text& stars, Text& time, Text& pictures) {
  constexpr int kHoursOrMinutes = 2;
  stars.SetText(std::to_string(player.record().starnumber()));
  time.SetText(RuntimeTool::RevertToTime(player.record().playtime(), kHoursOrMinutes));
  pictures.SetText(std::to_string(player.record().mapnumber()));
}

}  // namespace ranked_player
