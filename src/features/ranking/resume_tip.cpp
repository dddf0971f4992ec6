/*
 * Shows one player's card and offers sharing, adding or removing, whichever fits. Open fills the
 * card from the given entry, and RankNode sends the friend requests and reports back through
 * OnFriendshipChanged, which closes the card.
 */
#include "features/ranking/resume_tip.h"

#include "features/ranking/ranked_player.h"
#include "features/share/share_node.h"
#include "framework/secondary_window.h"
#include "framework/translate.h"
#include "text/ranking.h"

REGISTER_COMPONENT(ResumeTip);

void ResumeTip::Open(const protocol::UserRanking& player) {
  // The removal question is on show, and a tap from the same press must not put the card over it.
  if (rankNode_->isLongPress) return;
  data_ = player;
  OnClick(btnAdd_, Bind(this, &ResumeTip::AddFriend));
  OnClick(btnRemove_, Bind(this, &ResumeTip::RemoveFriend));
  OnClick(btnShare_, Bind(this, &ResumeTip::Share));
  OnClick(btnBack_, Bind(this, &ResumeTip::Close));
  OnClick(mask_, Bind(this, &ResumeTip::Close));

  icon_->SetSprite(ranked_player::Avatar(data_));
  nameText_->SetText(data_.userinfo().nickname());
  idText_->SetText("ID:" + data_.userinfo().showid());
  rankText_->SetText(Translate(text::kPlayerRank, data_.index()));
  ranked_player::ShowRecord(data_, *starText_, *timeText_, *handbookText_);
  ShowButtons();

  object().SetActive(true);
  isOpening_ = true;
  anim_->PlayEnterAnimation(Bind(this, &ResumeTip::OnOpen));
}

// The player's own card offers sharing alone; another's offers either adding or removing.
void ResumeTip::ShowButtons() {
  const bool isSelf = ranked_player::IsSelf(data_);
  btnShare_->SetActive(isSelf);
  btnAdd_->SetActive(!isSelf && !data_.isfriend());
  btnRemove_->SetActive(!isSelf && data_.isfriend());
}

void ResumeTip::AddFriend() {
  if (IsClosing()) return;
  const std::string& userId = data_.userinfo().userid();
  // The id is bound first, and the answer's flag follows as the second argument.
  rankNode_->RequestAddFriend(userId, Bind(rankNode_, &RankNode::AddSingleFriend, userId));
}

void ResumeTip::RemoveFriend() {
  if (!IsClosing()) rankNode_->RequestRemoveFriend(data_.userinfo().userid());
}

void ResumeTip::OnFriendshipChanged(const std::string& userId, bool isFriend) {
  // By the time the answer comes, the card may be hidden or show someone else.
  if (!object().activeSelf() || data_.userinfo().userid() != userId) return;
  data_.set_isfriend(isFriend);
  Close();
  // Close does nothing during the enter animation; the card then stays, and its buttons must match
  // the new friendship.
  if (!IsClosing()) ShowButtons();
}

void ResumeTip::Share() {
  ShareNode::RecommendToFriend();
  Close();
}

void ResumeTip::Close() {
  if (!isOpening_) Get<SecondaryWindow>()->Close();
}

bool ResumeTip::IsClosing() const { return Get<SecondaryWindow>()->isClosing(); }
