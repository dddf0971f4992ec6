/*
 * Loads the friend or world ranking and shows it, and sends the requests that add and remove
 * friends. ChangeRank empties the list and asks; CommonSuccessResult fills `rankItems_`, from
 * which ShowStatus and ShowRows draw, so they are called after it has changed. In the world
 * ranking the player's own entry is also pinned in `selfItem_`, which LateUpdate hides while the
 * list's own row stands higher. Successful additions and removals reach the player card first,
 * then the waiting subscriber.
 */
#include "features/ranking/rank_node.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "features/ranking/rank_add_friend_tip.h"
#include "features/ranking/rank_item.h"
#include "features/ranking/ranked_player.h"
#include "features/ranking/remove_friend_tip.h"
#include "features/ranking/resume_tip.h"
#include "features/share/share_node.h"
#include "features/vip/vip_buy_guide_tip_node.h"
#include "framework/tips.h"
#include "protocol/envelope.pb.h"
#include "text/ranking.h"
#include "ui/widgets/common_animation_new.h"
#include "ui/widgets/toggle_animation.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(RankNode);

namespace {

// They look swapped, but this is how the server takes them.
constexpr int kPageNum = 200;
constexpr int kPageSize = 1;

// Null for other requests, which CommonFailedResult then leaves out of the log.
const char* FailureOf(protocol::ProtoId request) {
  if (request == protocol::REQUEST_USER_RANKING_C2S) return "获取排行榜信息失败";
  if (request == protocol::REQUEST_ADD_FRIEND_C2S) return "添加好友失败";
  return request == protocol::REQUEST_DELETE_FRIEND_C2S ? "删除好友失败" : nullptr;
}

}  // namespace

void RankNode::Init() {
  Node::Init();
  OnClick(btnAddFriend_, Bind(addFriendTip_, &RankAddFriendTip::Open));
  OnClick(btnShare_, Bind(this, &RankNode::ShareClick));
  OnClick(btnHelp_, Bind(this, &RankNode::BtnHelp));
  // Forced, because the type is still the current one after a failure and ChangeRank would return
  // at once.
  OnClick(btnRetry_, Bind(this, [this] { ChangeRank(curRankType_, true); }));
  AddListenerS2C(protocol::REQUEST_USER_RANKING_S2C);
  // Read before FitListToPinnedRow first moves this edge, as it is the value to go back to.
  listBottom_ = scroll_->rect().offsetMin().y;

  // Done before the handlers are added below, so that it does not start a request through them.
  friendToggle_->SetIsOn(true);
  const auto choose = [this](const Ref<Tab>& tab, RankType type) {
    tab->onValueChanged += Bind(this, [this, tab, type](bool isOn) {
      if (isOn) ChangeRank(type, false);
      PlayWhileOn(tab, &CommonAnimationNew::PlayAll);
    });
  };
  choose(friendToggle_, RankType::Friend);
  choose(worldToggle_, RankType::World);
}

void RankNode::Open() {
  Node::Open();
  helpTip_->SetActive(false);
  addFriendTip_->Hide();
  removeFriendTip_->Hide();
  resumeTip_->Hide();
  if (GlobalData::Instance().IsOffline()) return;
  if (!UserInfoModel::Instance().IsVip()) return VipBuyGuideTipNode::OpenNode(VipGuideType::RankVipGuide);
  // If this switches the tab, its handler asks for the ranking and the next call returns at once.
  // If the tab was on already, the next call asks on the first opening, when the type is still
  // Normal; later the friend list on show is kept.
  friendToggle_->SetIsOn(true);
  ChangeRank(RankType::Friend, false);
}

void RankNode::ChangeRank(RankType rankType, bool stroungRquest) {
  if (rankType == curRankType_ && !stroungRquest) return;
  curRankType_ = rankType;
  friendBottom_->SetActive(rankType == RankType::Friend);
  selfItem_->object().SetActive(false);
  rankItems_.clear();
  // Must be empty before the list is fitted, so that its lower edge goes back to `listBottom_`,
  // and so that LateUpdate leaves the pinned row hidden.
  ownRow_.reset();
  FitListToPinnedRow();
  ShowStatus(Status::Loading);
  ShowRows();
  scroll_->ScrollTo(0);

  protocol::RequestUserRanking_C2S body;
  body.set_ranktype(static_cast<protocol::RankingType>(rankType));
  body.set_pagenum(kPageNum);
  body.set_pagesize(kPageSize);
  // Asking for friends as 7 and for the world as 8 makes the answer to 7 stale, even if it comes
  // last.
  const int serial = ++requestSerial_;
  Request(body)
      .OnReply(Bind(this,
                    [this, serial](const protocol::Msg_S2C& reply) {
                      if (serial == requestSerial_) CommonSuccessResult(reply);
                    }))
      .OnFailure(Bind(this,
                      [this, serial] {
                        if (serial == requestSerial_) ShowStatus(Status::Failed);
                      }))
      .Send();
}

void RankNode::CommonSuccessResult(const protocol::Msg_S2C& msg) {
  Node::CommonSuccessResult(msg);
  if (msg.protoid() != protocol::REQUEST_USER_RANKING_S2C) return;
  ++requestSerial_;  // Whatever is still under way is older than this list.
  const protocol::RequestUserRanking_S2C& ranking = msg.requestuserranking();
  if (curRankType_ == RankType::World && ranking.has_currentuserranking()) {
    selfItem_->data = ranking.currentuserranking();
    // Init also activates the row, which the `activeSelf` test below relies on; ChangeRank had
    // hidden it.
    selfItem_->Init();
  }
  // A list longer than was asked for would only take memory: an answer of a few MiB can hold a million rows.
  const auto& rows = ranking.rankinglist();
  if (rows.size() > kPageNum) {
    engine::LogWarning(
        fmt::format("A ranking of {} players, where {} were asked for, is cut", rows.size(), kPageNum));
  }
  rankItems_.assign(rows.begin(), rows.begin() + std::min(rows.size(), kPageNum));
  ownRow_.reset();
  if (const auto own = std::ranges::find_if(rankItems_, ranked_player::IsSelf);
      curRankType_ == RankType::World && selfItem_->object().activeSelf() && own != rankItems_.end()) {
    // Counts from 0. A player beyond the cut is not found, so the list ends at its usual edge and
    // the pinned row simply stays.
    ownRow_ = static_cast<int>(own - rankItems_.begin());
  }
  FitListToPinnedRow();
  ShowStatus(Status::Loaded);
  ShowRows();
}

void RankNode::FitListToPinnedRow() {
  // Above the pinned row's lower corners, so that no row behind it peeks out round them.
  constexpr float kTuck = 44;
  const LayoutRect& list = scroll_->rect();
  // If the pinned row's lower offset is 100, the list's becomes 144. The other edges are passed
  // back unchanged.
  const float bottom = ownRow_ ? selfItem_->rect().offsetMin().y + kTuck : listBottom_;
  scroll_->rect().SetOffsets({list.offsetMin().x, bottom}, list.offsetMax());
}

// The pinned row stands for the player's own while that is below it or out of sight, and covers it exactly
// there, so that the player never sees two. Once the list's own row is above it, only that one shows.
void RankNode::LateUpdate() {
  Node::LateUpdate();
  if (!ownRow_) return;
  const Ref<SceneObject> own = scroll_->ShownItem(*ownRow_);
  // A row out of sight is null and counts as not above, so the pinned one shows. The half unit
  // absorbs rounding: with the pinned top at 200, an own row at 200.3 is still level, and one at
  // 201 is above.
  const bool isAbove = own && own->rect().worldBounds().max.y > selfItem_->rect().worldBounds().max.y + 0.5f;
  selfItem_->object().SetActive(!isAbove);
}

void RankNode::CommonFailedResult(const protocol::CommonResult_S2C& msg) {
  Node::CommonFailedResult(msg);
  if (const char* failure = FailureOf(msg.protoid())) {
    LogUtils::Log(fmt::format("{} protoId:{} success:{} errorCode:{}", failure,
                              protocol::NameOf(msg.protoid()), msg.success(), protocol::ErrorCodeOf(msg)));
  }
}

// Reads `curRankType_` and `rankItems_`, so both must be up to date. One loaded friend row, the
// player's own, still counts as no friends; two do not.
void RankNode::ShowStatus(Status status) {
  refreshMask_->SetActive(status == Status::Loading);
  notLoaded_->SetActive(status == Status::Failed);
  // A friend ranking holds the player too.
  noFriends_->SetActive(status == Status::Loaded && curRankType_ == RankType::Friend &&
                        rankItems_.size() <= 1);
}

// The callback looks into `rankItems_` when a row is filled, so a change in its size must be
// followed by this call, or an index could run past the end.
void RankNode::ShowRows() {
  scroll_->SetItems(static_cast<int>(rankItems_.size()),
                    Bind(this, [this](const Ref<SceneObject>& row, int index) {
                      const Ref<RankItem> item = row->Get<RankItem>();
                      item->data = rankItems_[index];
                      item->Init();
                    }));
}

std::vector<protocol::UserRanking>::iterator RankNode::EntryOf(const std::string& userId) {
  return std::ranges::find(rankItems_, userId, [](const auto& entry) { return entry.userinfo().userid(); });
}

bool RankNode::RequestAddFriend(const std::string& userId, AddFriend subscriber) {
  // Checked before the subscriber is replaced; otherwise the answer under way would reach the
  // wrong one.
  if (adding_) return false;
  addFriendEvent_ = std::move(subscriber);
  protocol::RequestAddFriend_C2S body;
  body.set_userid(userId);
  // The player's card waits for the answer, and says so.
  return Request(body)
      .OneAtATime(adding_)
      .WithSpinner()
      .OnReply(Bind(this, &RankNode::OnFriendAdded, userId))
      .Send();
}

void RankNode::OnFriendAdded(const std::string& userId) {
  resumeTip_->OnFriendshipChanged(userId, true);
  // The member is emptied before the call, so the subscriber hears once, and one that starts
  // another addition does not have its new subscriber wiped.
  std::exchange(addFriendEvent_, {})(true);
  // A friend ranking that was asked for meanwhile may have overtaken the addition.
  if (curRankType_ == RankType::Friend && EntryOf(userId) == rankItems_.end())
    ChangeRank(RankType::Friend, true);
}

void RankNode::AddSingleFriend(const std::string& userId, bool isOverAdd) {
  // In the world ranking this marks the row as a friend. A player missing from the list changes
  // nothing here; for the friend ranking, OnFriendAdded asks for the list again.
  if (const auto entry = EntryOf(userId); isOverAdd && entry != rankItems_.end()) {
    entry->set_isfriend(true);
    ShowRows();
  }
  tips::Notice(isOverAdd ? text::kFriendAdded : text::kFriendNotAdded);
}

void RankNode::RequestRemoveFriend(const std::string& userId) {
  if (removing_) return;
  removeFriendEvent_ = RemoveFriend(Bind(this, &RankNode::RemoveSingleFriend));
  protocol::RequestDeleteFriend_C2S body;
  body.set_userid(userId);
  Request(body)
      .OneAtATime(removing_)
      .WithSpinner()
      .OnReply(Bind(this, &RankNode::OnFriendRemoved, userId))
      .Send();
}

bool RankNode::IsFriend(const std::string& userId) {
  const auto entry = EntryOf(userId);
  return entry != rankItems_.end() && entry->isfriend();
}

void RankNode::OnFriendRemoved(const std::string& userId) {
  resumeTip_->OnFriendshipChanged(userId, false);
  std::exchange(removeFriendEvent_, {})(userId);
}

void RankNode::RemoveSingleFriend(const std::string& userId) {
  const auto entry = EntryOf(userId);
  // Also the way out while a ranking loads: the list is empty then, and the loading state must not
  // be replaced by Loaded below.
  if (entry == rankItems_.end()) return LogUtils::Log("不存在这个好友，无法删除");
  LogUtils::Log("删除了好友:" + userId);
  // The world keeps the player's row, so `ownRow_` still points to the right place; the friend
  // list loses it.
  if (curRankType_ == RankType::World) {
    entry->set_isfriend(false);
  } else {
    rankItems_.erase(entry);
  }
  // Comes after the erasure, so that going from two rows to one brings up `noFriends_`.
  ShowStatus(Status::Loaded);
  ShowRows();
}

void RankNode::ShareClick() { ShareNode::RecommendToFriend(); }
