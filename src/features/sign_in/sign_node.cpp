/*
 * Draws the sign-in week from the shared day records, fetches a newer record from the server and
 * grants the reward of a signed day. Open shows the records at hand first; the reply is then
 * written into them by one handler and drawn by another. SignSuccess is static because a reply can
 * come after the screen has closed.
 */
#include "features/sign_in/sign_node.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "engine/storage/settings_store.h"
#include "features/sign_in/sign_week.h"
#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "net/request.h"
#include "protocol/envelope.pb.h"
#include "util/date_time.h"
#include "world/gold_label.h"

REGISTER_COMPONENT(SignNode);

namespace {

constexpr const char* kSevenRewardedKey = "SignSevenRewarded";

}  // namespace

void SignNode::Init() {
  Node::Init();
  // Apply compares this with the server's dates as plain text, so the format has to match theirs,
  // or no day counts as today.
  serverToday_ = FormatDateTime(LocalNow(), "%Y-%m-%d");
  dailyKnowledge_->Hide();
  signSevenRewarded_->Hide();
  signRewardedTip_->Hide();
  UserInfoModel::Instance().usergoldChange += Bind(this, &SignNode::RefreshGold);
}

void SignNode::Open() {
  Node::Open();
  RefreshGold(UserInfoModel::Instance().GoldNum());
  RefreshDays();
  RequestSignRecodeC2S();
}

void SignNode::Close(bool isActiveClose) {
  UserInfoModel& user = UserInfoModel::Instance();
  // Unsubscribes first, so that a change raised by RefreshGoldNum below, which is given the amount
  // already held, does not come back to this screen.
  user.usergoldChange.Remove(this);
  Node::Close(isActiveClose);
  user.RefreshGoldNum(user.GoldNum());
}

void SignNode::RefreshGold(int64_t num) { ShowGold(num, *goldText_, goldBgRect_->rect()); }

void SignNode::RefreshDays() {
  const std::vector<SignDataPtr>& days = GlobalData::Instance().signDatas;
  // Apply fills the week from the front, so an empty first date means that no day has one, and the
  // whole week is shown under its plain day names. With a record of 5 dates, the items after the
  // fifth are hidden. `front` needs at least one day in the list.
  const bool hasRecord = !days.front()->dataTime.empty();
  for (size_t i = 0; i < days.size(); ++i) {
    SignItem& item = *items_.at(i);
    item.object().SetName(hasRecord ? days[i]->dataTime : days[i]->day);
    item.object().SetActive(!hasRecord || !days[i]->dataTime.empty());
    // Both fields must be set before Init, which reads them.
    item.signNode = this;
    item.data = days[i];
    item.Init();
  }
  RefreshSevenView();
}

// Reads the states through the items, so it has to run after RefreshDays has given them their
// records.
void SignNode::RefreshSevenView() {
  for (size_t i = 0; i < items_.size(); ++i) {
    signSevenIconList_.at(i)->SetActive(items_[i]->data->state == SignState::OVER);
  }
}

// Until it comes, the days shown are those of the last visit, which may be another day's.
void SignNode::RequestSignRecodeC2S() {
  Request(protocol::REQUEST_SIGN_RECORD_C2S)
      .WithSpinner()
      .OnReply(Unowned(std::bind_front(&RequestSignRecodeS2C, serverToday_)))
      .OnReply(Bind(this, &SignNode::RefreshDays))
      .Send();
}

void SignNode::RequestSignRecodeS2C(const std::string& today, const protocol::Msg_S2C& msg) {
  const std::vector<SignDataPtr>& days = GlobalData::Instance().signDatas;
  sign_week::Apply(msg.requestsignrecord(), today, UserInfoModel::Instance().IsVip(), days);
  // When today is the first day of the record a new week has begun, and the stored flag goes back
  // to 0.
  if (days.front()->isToday) engine::SettingsStore::SetInt(kSevenRewardedKey, 0);
}

void SignNode::SignSuccess(const SignDataPtr& data) {
  // A make-up day leaves the red dot alone, since today may still be unsigned.
  if (data->isToday) RedManager::Instance().SetRed(RedType::Menu_Sign, false);
  // Comes before the search for a screen, so that the reward is granted even when the return below
  // is taken.
  sign_week::Receive(*data);

  const Ref<SignNode> screen = NodeManager::GetNode<SignNode>();
  if (!screen || screen->isClosing()) return;
  screen->RefreshDays();
  screen->OpenRewardedTip(data);
}

void SignNode::OpenRewardedTip(const SignDataPtr& data) {
  dailyKnowledge_->Hide();
  signRewardedTip_->data = data;
  signRewardedTip_->Open();
}
