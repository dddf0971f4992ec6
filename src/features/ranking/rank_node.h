// The ranking of friends and of the world, and the one place from which friends are added and removed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/node.h"
#include "net/request.h"
#include "protocol/social.pb.h"
#include "ui/widgets/tab.h"

class RankAddFriendTip;
class RankItem;
class RemoveFriendTip;
class ResumeTip;

class RankNode : public Node {
 public:
  /// The same numbers as `protocol::RankingType`.
  enum class RankType : uint8_t { Normal, World, Friend };
  using AddFriend = Callback<bool>;
  /// Hears the user id.
  using RemoveFriend = Callback<const std::string&>;

  void Init() override;
  void Open() override;
  /// A ranking reply takes the place of the list on show.
  void CommonSuccessResult(const protocol::Msg_S2C& msg) override;
  void CommonFailedResult(const protocol::CommonResult_S2C& msg) override;

  /// Asks for that ranking, unless it is the current one and `stroungRquest` is false.
  void ChangeRank(RankType rankType, bool stroungRquest);

  /// `subscriber` hears of this request's success, and of no other. One addition is under way at a time:
  /// false means that this one was not sent.
  bool RequestAddFriend(const std::string& userId, AddFriend subscriber);
  void RequestRemoveFriend(const std::string& userId);
  /// Whether the list on show holds that player as a friend.
  bool IsFriend(const std::string& userId);
  void AddSingleFriend(const std::string& userId, bool isOverAdd);
  void RemoveSingleFriend(const std::string& userId);

  /// While the question whether to remove a friend is on show.
  bool isLongPress = false;

 protected:
  void LateUpdate() override;

 private:
  /// What stands in the list's place.
  enum class Status : uint8_t { Loading, Loaded, Failed };

  void ShowStatus(Status status);
  void ShowRows();
  /// The world's list runs on behind the pinned row only while it holds the player's own row too.
  void FitListToPinnedRow();
  void OnFriendAdded(const std::string& userId);
  void OnFriendRemoved(const std::string& userId);
  std::vector<protocol::UserRanking>::iterator EntryOf(const std::string& userId);
  void ShareClick();
  void BtnHelp() { helpTip_->SetActive(true); }

  Ref<Tab> friendToggle_, worldToggle_;
  Ref<SceneObject> btnHelp_, helpTip_, btnShare_, btnAddFriend_, btnRetry_;
  Ref<RankAddFriendTip> addFriendTip_;
  Ref<RemoveFriendTip> removeFriendTip_;
  Ref<ResumeTip> resumeTip_;
  Ref<SceneObject> refreshMask_, friendBottom_, noFriends_, notLoaded_;
  Ref<RankItem> selfItem_;
  Ref<RecyclingList> scroll_;

  RankType curRankType_ = RankType::Normal;
  /// Only those in view have a row.
  std::vector<protocol::UserRanking> rankItems_;
  /// Counts the ranking requests; the answer to any but the latest is dropped.
  int requestSerial_ = 0;
  /// Where the player's own row is in the world's list, if it is there.
  std::optional<int> ownRow_;
  /// As the template leaves it: above the friends' bar and the pinned row.
  float listBottom_ = 0;
  Event<bool> addFriendEvent_;
  Event<const std::string&> removeFriendEvent_;
  InFlight adding_, removing_;

  TEMPLATE_FIELDS(RankNode, Node, friendToggle_, worldToggle_, btnHelp_, helpTip_, btnShare_, btnAddFriend_,
                  btnRetry_, addFriendTip_, removeFriendTip_, resumeTip_, refreshMask_, friendBottom_,
                  noFriends_, notLoaded_, selfItem_, scroll_)
};
