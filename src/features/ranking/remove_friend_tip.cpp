#include "features/ranking/remove_friend_tip.h"

#include "framework/secondary_window.h"

REGISTER_COMPONENT(RemoveFriendTip);

void RemoveFriendTip::Open() {
  rankNode_->isLongPress = true;
  OnClick(btnRemove_, Bind(this, &RemoveFriendTip::RemoveFriend));
  object().SetActive(true);
}

// It stays open until the player dismisses it, and asks no more once the friend is gone.
void RemoveFriendTip::RemoveFriend() {
  if (Get<SecondaryWindow>()->isClosing() || !rankNode_->IsFriend(userId)) return;
  rankNode_->RequestRemoveFriend(userId);
}
