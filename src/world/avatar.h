// The picture that stands for the signed-in player.
#pragma once

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "framework/common_bundles.h"

inline const std::string& OwnAvatarName() {
  return GlobalData::Instance().iconDatas.at(UserInfoModel::Instance().Avatar())->iconId;
}

inline SpritePtr OwnAvatar() { return CommonSprite("Avator", OwnAvatarName()); }
