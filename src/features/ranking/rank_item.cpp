/*
 * Fills one ranking row from `data`, and turns a tap or a long press into the player card or the
 * question about removal. Init sets everything that depends on the player, as rows are reused.
 */
#include "features/ranking/rank_item.h"

#include "features/ranking/ranked_player.h"
#include "features/ranking/remove_friend_tip.h"
#include "features/ranking/resume_tip.h"

REGISTER_COMPONENT(RankItem);

namespace {

constexpr const char* kUnranked = "100+";

}  // namespace

void RankItem::Init() {
  if (click_) {
    OnClick(click_, Bind(this, &RankItem::Resume));
    PointerListener::Get(click_)->onLongPress = Bind(this, &RankItem::RemoveFriend);
  }
  icon_->SetSprite(ranked_player::Avatar(data));
  nameText_->SetText(data.userinfo().nickname());
  ranked_player::ShowRecord(data, *starText_, *timeText_, *handbookText_);

  // Places count from 1; 0 or less means unranked.
  const int rank = data.index();
  rankText_->SetText(rank > 0 ? std::to_string(rank) : kUnranked);
  // With three colours, place 3 takes `medalColors_[2]` and place 4 gets a clear medal.
  medal_->SetColor(rank > 0 && rank <= std::ssize(medalColors_) ? medalColors_[rank - 1] : Color::Clear());
  if (iconBg_) iconBg_->SetActive(ranked_player::IsSelf(data) && data.isfriend());
  object().SetActive(true);
}

void RankItem::Resume() { resumeTip_->Open(data); }

void RankItem::RemoveFriend() {
  const Ref<ScrollView> list = object().GetInParents<ScrollView>();
  // A press held while the list is being dragged is scrolling, not a wish to remove.
  if (!data.isfriend() || ranked_player::IsSelf(data) || (list && list->dragging())) return;
  removeFriendTip_->userId = data.userinfo().userid();
  removeFriendTip_->Open();
}
