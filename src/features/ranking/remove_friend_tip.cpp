#include "features/ranking/remove_friend_tip.h"

#include "ui/widgets/secondary_window.h"

REGISTER_COMPONENT(RemoveFriendTip);

void RemoveFriendTip::Open() {
  rankNode_->isLongPress = true;
  OnClick(btnRemove_, Bind(this, &RemoveFriendTip::RemoveFriend));
  object().SetActive(true);
}

void RemoveFriendTip::RemoveFriend() {
  const Ref<SecondaryWindow> window = Get<SecondaryWindow>();
  if (window->isClosing()) return;
  rankNode_->RequestRemoveFriend(userId);
  window->Close();
}
