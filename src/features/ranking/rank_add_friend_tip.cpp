/*
 * Fills the popup's list with suggested players, or with those that match the typed text. Both
 * kinds of request go through Ask, which covers the list with `refreshMask_` and lets through the
 * answer to the latest request alone. The success handlers, and a failed search, end in
 * ShowPlayers, which takes the mask off and rebuilds the rows.
 */
#include "features/ranking/rank_add_friend_tip.h"

#include "features/ranking/rank_add_friend_item.h"
#include "framework/secondary_window.h"
#include "framework/tips.h"
#include "protocol/envelope.pb.h"
#include "text/ranking.h"
#include "util/log_utils.h"

REGISTER_COMPONENT(RankAddFriendTip);

void RankAddFriendTip::Open() {
  OnClick(btnSerach_, Bind(this, &RankAddFriendTip::Serach));
  OnClick(btnRefresh_, Bind(this, &RankAddFriendTip::RefreshFriend));
  OnClick(btnBack_, Bind(this, &RankAddFriendTip::Close));
  OnClick(mask_, Bind(this, &RankAddFriendTip::Close));
  // The handler is off while the text is cleared, so that opening the popup does not start a
  // search for nothing.
  serachInput_->onValueChanged = nullptr;
  serachInput_->SetText("");
  serachInput_->onValueChanged = Bind(this, &RankAddFriendTip::Serach);
  serachNull_->SetActive(false);

  object().SetActive(true);
  // Set before the animation starts, since OnOpen clears it at the end; until then Close does
  // nothing.
  isOpening_ = true;
  anim_->PlayEnterAnimation(Bind(this, &RankAddFriendTip::OnOpen));
  list_->ScrollToTop();
  RefreshFriend();
}

void RankAddFriendTip::Close() {
  if (!isOpening_) Get<SecondaryWindow>()->Close();
}

void RankAddFriendTip::RefreshFriend() {
  Ask(Request(protocol::REQUEST_REFERRAL_FRIEND_LIST_C2S),
      Bind(this, &RankAddFriendTip::RefreshFriendSuccess),
      Bind(this, &RankAddFriendTip::RefreshFriendFailed));
}

void RankAddFriendTip::Serach() {
  protocol::RequestQueryFriend_C2S body;
  body.set_useridorname(serachInput_->text());
  Ask(Request(body), Bind(this, &RankAddFriendTip::SerachSuccess),
      Bind(this, &RankAddFriendTip::SerachFailed));
}

void RankAddFriendTip::Ask(Request request, Callback<const protocol::Msg_S2C&> onReply, Action onFailure) {
  // Suggestions and searches share the count. If "a" goes out as 4 and "ab" as 5, the answer to 4
  // finds 5 here and is dropped, and the mask stays until 5 is answered. OnDisable counts up too,
  // so a closed popup ignores late answers.
  const int serial = ++requestSerial_;
  refreshMask_->SetActive(true);
  request.OnReply(Bind(this, [this, serial, onReply = std::move(onReply)](const protocol::Msg_S2C& reply) {
    if (serial == requestSerial_) onReply(reply);
  }));
  request.OnFailure(Bind(this, [this, serial, onFailure = std::move(onFailure)] {
    if (serial == requestSerial_) onFailure();
  }));
  request.Send();
}

void RankAddFriendTip::RefreshFriendSuccess(const protocol::Msg_S2C& msg) {
  const Players& players = msg.requestreferralfriendlist().rankinglist();
  LogUtils::Log(fmt::format("推荐好友数量：{}", players.size()));
  ShowPlayers(players);
  list_->ScrollToTop();
}

void RankAddFriendTip::SerachSuccess(const protocol::Msg_S2C& msg) {
  const Players& players = msg.requestqueryfriend().rankinglist();
  ShowPlayers(players);
  if (players.empty()) tips::Notice(text::kNoSuchPlayer);
}

// Empties the list and shows `serachNull_`, whereas failed suggestions leave the earlier rows in
// place.
void RankAddFriendTip::SerachFailed() { ShowPlayers({}); }

void RankAddFriendTip::ShowPlayers(const Players& players) {
  refreshMask_->SetActive(false);
  serachNull_->SetActive(players.empty());
  // The old rows must go before the loop, as the new ones are put under the same parent.
  list_->content->DestroyChildrenNow();
  // Each row is made, with its avatar: the server suggests and finds a score at most, and a list of
  // thousands would hold up the game, and its memory, for nothing that the player could look through.
  if (players.size() > kMostRows) {
    engine::LogWarning(fmt::format("{} players came, and the first {} are shown", players.size(), kMostRows));
  }
  for (int i = 0; i < std::min(players.size(), kMostRows); ++i) {
    const Ref<RankAddFriendItem> row = Spawn(item_, list_->content);
    // Init reads `data`, so this comes first; Init also makes the row visible.
    row->data = players[i];
    row->Init();
  }
}
