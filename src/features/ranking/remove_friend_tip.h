// Asks whether a friend is really to be removed.
#pragma once

#include "features/ranking/rank_node.h"

class RemoveFriendTip : public Component {
 public:
  void Open();
  void Hide() { object().SetActive(false); }

  std::string userId;

 protected:
  void OnDisable() override { rankNode_->isLongPress = false; }

 private:
  void RemoveFriend();

  Ref<SceneObject> btnRemove_;
  Ref<RankNode> rankNode_;

  TEMPLATE_FIELDS(RemoveFriendTip, Component, btnRemove_, rankNode_)
};
