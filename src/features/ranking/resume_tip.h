// The player card: from another player's a friend is added or removed, and the player's own can be shared.
#pragma once

#include "features/ranking/rank_node.h"

class ResumeTip : public Component {
 public:
  void Open(const protocol::UserRanking& player);
  /// Not while it is still opening.
  void Close();
  void Hide() { object().SetActive(false); }
  /// Closes the card if it is that player's.
  void OnFriendshipChanged(const std::string& userId, bool isFriend);

 private:
  void OnOpen() { isOpening_ = false; }
  void ShowButtons();
  void AddFriend();
  void RemoveFriend();
  void Share();
  bool IsClosing() const;

  Ref<UISwitchAnimation> anim_;
  Ref<SceneObject> btnAdd_, btnRemove_, btnShare_, btnBack_, mask_;
  Ref<Image> icon_;
  Ref<Text> nameText_, idText_, rankText_, starText_, timeText_, handbookText_;
  Ref<RankNode> rankNode_;

  protocol::UserRanking data_;
  bool isOpening_ = false;

  TEMPLATE_FIELDS(ResumeTip, Component, anim_, btnAdd_, btnRemove_, btnShare_, btnBack_, mask_, icon_,
                  nameText_, idText_, rankText_, starText_, timeText_, handbookText_, rankNode_)
};
