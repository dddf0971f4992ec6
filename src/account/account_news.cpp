#include "account/account_news.h"

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "net/message_processor.h"
#include "net/request.h"
#include "protocol/envelope.pb.h"
#include "protocol/wire_rules.h"
#include "util/format.h"

using engine::LogInfo;
using protocol::Msg_S2C;

namespace account_news {
namespace {

struct Asking {
  InFlight inFlight;
  bool isAskedAgain = false;
};

/// One question at a time, however often the profile is wanted meanwhile (pushed unasked, after a link, or
/// refused as older than a change), and one more after it if it was: its answer may be older than the want.
void AskForTheProfile() {
  Asking& asking = Shared<Asking>();
  if (asking.inFlight) return void(asking.isAskedAgain = true);
  const auto askAgainIfNeeded = [] {
    if (std::exchange(Shared<Asking>().isAskedAgain, false)) AskForTheProfile();
  };
  Request(protocol::REQUEST_USER_INFO_C2S)
      .OneAtATime(asking.inFlight)
      .OnReply(Unowned([askAgainIfNeeded](const Msg_S2C&) { askAgainIfNeeded(); }))
      .OnFailure(Unowned([askAgainIfNeeded](int) { askAgainIfNeeded(); }))
      .Send();
}

}  // namespace

void HearProfile(const Msg_S2C& msg) {
  UserInfoModel& user = UserInfoModel::Instance();
  // Pushed on the socket, it answers nothing that the client asked: the gate is asked for the profile.
  if (!user.IsHearingAnAnswer()) {
    engine::LogWarning("A profile came unasked, and is asked for");
    return AskForTheProfile();
  }
  user.RefreshUserSimpleData(msg.requestuserinfo().simpleinfo());
  if (!user.HearProfile(msg.requestuserinfo().otherinfo())) AskForTheProfile();
  MessageProcessor::news().userInfo(msg);
}

void HearBinding(const protocol::RequestBindThirdAccount_S2C& result) {
  GlobalData::Instance().NewPlayerRewarded = result.goid();
  // The profile that is asked for next includes the gift, but may never come. Only a guest gets one, once: a
  // profile heard first that holds it has said already that the player is no guest.
  if (UserInfoModel& user = UserInfoModel::Instance(); result.goid() > 0 && user.IsGuest()) {
    user.AddGoldNum(result.goid(), true);
    user.SetIsGuest(false);
  }
  AskForTheProfile();
  LogInfo(fmt::format("~~~~~~~~~~~~~~~~~bindType:{}    bindHasHistory:{}   theState:{}   goId：{}",
                      protocol::NameOf(result.bindtype()), BoolText(result.bindhashistory()),
                      BoolText(result.thestate()), result.goid()));
  MessageProcessor::news().bindResult(result);
  MessageProcessor::news().bindingsChanged();
}

void HearBindingConfirmed(const std::string& bound) {
  UserInfoModel& user = UserInfoModel::Instance();
  if (bound == "BIND_WECHAT") user.SetIsFinishBindWechat(true);
  if (bound == "BIND_QQ") user.SetIsFinishBindQQ(true);
  if (bound == "BIND_PHONE") {
    user.SetIsFinishBindPhone(true);
    AskForTheProfile();
    MessageProcessor::news().bindingsChanged();
  }
}

}  // namespace account_news
