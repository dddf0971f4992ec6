/*
 * Fills the row from `data` and sends the addition through RankNode, whose answer swaps the add
 * button for the mark that it is done.
 */
#include "features/ranking/rank_add_friend_item.h"

#include "features/ranking/ranked_player.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(RankAddFriendItem);

void RankAddFriendItem::Init() {
  OnClick(btnAdd_, Bind(this, &RankAddFriendItem::AddFriend));
  icon_->SetSprite(ranked_player::Avatar(data));
  nameText_->SetText(data.userinfo().nickname());
  rankText_->SetText(data.userinfo().showid());
  RefreshView(false);
  object().SetActive(true);
}

void RankAddFriendItem::RefreshView(bool isOver) {
  btnAdd_->SetActive(!isOver);
  overAdd_->SetActive(isOver);
}

void RankAddFriendItem::AddFriend() {
  // Once the request is sent, the friend ranking is reloaded without waiting for the answer. If
  // false comes back, the ranking on show stays.
  if (rankNode_->RequestAddFriend(data.userinfo().userid(), Bind(this, &RankAddFriendItem::UpdateView)))
    rankNode_->ChangeRank(RankNode::RankType::Friend, true);
}

void RankAddFriendItem::UpdateView(bool isOver) {
  LogUtils::Log(fmt::format("添加好友 {}：{}", data.userinfo().userid(), isOver));
  RefreshView(isOver);
}
