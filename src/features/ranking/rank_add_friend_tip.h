// The ranking's popup that suggests players, and finds them by id or name.
#pragma once

#include "net/request.h"
#include "protocol/social.pb.h"
#include "ui/widgets/switch_animation.h"

class RankAddFriendItem;

class RankAddFriendTip : public Component {
 public:
  void Open();
  /// Not while it is still opening.
  void Close();
  void Hide() { object().SetActive(false); }

  void RefreshFriendFailed() { refreshMask_->SetActive(false); }
  void SerachFailed();

 protected:
  void OnDisable() override { ++requestSerial_; }

 private:
  using Players = google::protobuf::RepeatedPtrField<protocol::UserRanking>;
  static constexpr int kMostRows = 50;

  void OnOpen() { isOpening_ = false; }
  void RefreshFriend();
  void Serach();
  void RefreshFriendSuccess(const protocol::Msg_S2C& msg);
  void SerachSuccess(const protocol::Msg_S2C& msg);
  void Ask(Request request, Callback<const protocol::Msg_S2C&> onReply, Action onFailure);
  void ShowPlayers(const Players& players);

  Ref<UISwitchAnimation> anim_;
  Ref<SceneObject> btnRefresh_, btnSerach_, btnBack_, mask_;
  Ref<InputField> serachInput_;
  Ref<RankAddFriendItem> item_;
  Ref<ScrollView> list_;
  Ref<SceneObject> serachNull_, refreshMask_;

  bool isOpening_ = false;
  /// Every key press asks anew, and answers may overtake each other: only the latest request's counts.
  int requestSerial_ = 0;

  TEMPLATE_FIELDS(RankAddFriendTip, Component, anim_, btnRefresh_, btnSerach_, btnBack_, mask_, serachInput_,
                  item_, list_, serachNull_, refreshMask_)
};
