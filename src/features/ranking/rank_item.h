// One row of the ranking. A tap opens the player's card, and a long press offers to remove a friend.
#pragma once

#include <vector>

#include "engine/prelude.h"
#include "protocol/social.pb.h"

class RemoveFriendTip;
class ResumeTip;

class RankItem : public Component {
 public:
  /// Shows `data`, whichever player the row showed before.
  void Init();
  void Resume();
  void RemoveFriend();

  protocol::UserRanking data;

 private:
  OptionalRef<SceneObject> iconBg_, click_;
  Ref<Image> icon_, medal_;
  Ref<Text> nameText_, rankText_, starText_, timeText_, handbookText_;
  /// From the first place down.
  std::vector<Color> medalColors_;
  Ref<RemoveFriendTip> removeFriendTip_;
  Ref<ResumeTip> resumeTip_;

  TEMPLATE_FIELDS(RankItem, Component, iconBg_, click_, icon_, medal_, nameText_, rankText_, starText_,
                  timeText_, handbookText_, medalColors_, removeFriendTip_, resumeTip_)
};
