// One player who was suggested or found, with a button that makes them a friend.
#pragma once

#include "features/ranking/rank_node.h"

class RankAddFriendItem : public Component {
 public:
  /// After `data` has been set.
  void Init();
  void RefreshView(bool isOver);

  protocol::UserRanking data;

 private:
  void AddFriend();
  void UpdateView(bool isOver);

  Ref<SceneObject> btnAdd_, overAdd_;
  Ref<Image> icon_;
  Ref<Text> nameText_;
  Ref<Text> rankText_;  ///< Shows the public id.
  Ref<RankNode> rankNode_;

  TEMPLATE_FIELDS(RankAddFriendItem, Component, btnAdd_, overAdd_, icon_, nameText_, rankText_, rankNode_)
};
