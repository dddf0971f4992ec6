#include "account/transaction.h"

#include <memory>
#include <vector>

#include "account/user_info_model.h"
#include "framework/tips.h"
#include "protocol/envelope.pb.h"
#include "text/shop.h"
#include "util/ui_utils.h"

namespace transaction {
namespace {

/// Until then a second tap is taken for a double tap, which needs no answer.
constexpr double kQuietSeconds = 1;
/// A read-back whose own answer was lost is tried again so much later, until one is answered.
constexpr double kRetrySeconds = 10;

struct State {
  InFlight inFlight;
  double sentAt = 0;
  /// A read-back asked for while another request held the line goes once that has ended, and these follow it.
  bool readBackWaits = false;
  std::vector<Action> afterReadBack;
  RoutineHandle retry;
};

void SendWaitingReadBack();

/// Whatever ends the request under way, its own handlers first.
void ThenSendWaitingReadBack(Request& request) {
  request.OnReply(Unowned([](const protocol::Msg_S2C&) { SendWaitingReadBack(); }));
  request.OnFailure(Unowned([](int) { SendWaitingReadBack(); }));
}

bool SendAlone(Request& request) {
  if (IsBusy()) return false;
  Shared<State>().sentAt = Clock::RealTime();
  ThenSendWaitingReadBack(request);
  return request.OneAtATime(Shared<State>().inFlight).Send();
}

void SendWaitingReadBack() {
  const State& state = Shared<State>();
  if (state.readBackWaits && !state.inFlight) ReadHoldingsBack();
}

/// A profile may overtake the reply to an earlier request. Whether it holds what that request changed, only
/// a read-back made after both can tell; until then the profile's figures stand.
void DoubtWhatTheReplyChanges(Request& request) {
  request.BeforeReply(Unowned([heard = UserInfoModel::Instance().holdingsHeard()](const protocol::Msg_S2C&) {
    UserInfoModel& user = UserInfoModel::Instance();
    user.SetChangesInDoubt(user.holdingsHeard() != heard);
  }));
  request.OnReply(Unowned([](const protocol::Msg_S2C&) {
    UserInfoModel& user = UserInfoModel::Instance();
    if (!user.changesInDoubt()) return;
    user.SetChangesInDoubt(false);
    ReadHoldingsBack();
  }));
}

void RecoverFromLostAnswer(Request& request, Action whenInDoubt) {
  request.OnFailure(Unowned([whenInDoubt = std::move(whenInDoubt)](int code) {
    if (!IsInDoubt(code)) return;
    ReadHoldingsBack();
    whenInDoubt();
  }));
}

}  // namespace

bool IsInDoubt(int code) {
  const bool isLost = code == Request::kNoAnswer || code == protocol::kTransportFailure;
  return isLost && !UserInfoModel::Instance().CurrentToken().empty();
}

bool IsUnderWay() { return static_cast<bool>(Shared<State>().inFlight); }

bool IsBusy() {
  const State& state = Shared<State>();
  if (!state.inFlight) return false;
  if (Clock::RealTime() - state.sentAt > kQuietSeconds) tips::Notice(text::kStillWaitingForServer);
  return true;
}

bool Send(Request request, Action whenInDoubt) {
  DoubtWhatTheReplyChanges(request);
  RecoverFromLostAnswer(request, std::move(whenInDoubt));
  return SendAlone(request);
}

void SendEarned(Request request, Action whenInDoubt) {
  DoubtWhatTheReplyChanges(request);
  RecoverFromLostAnswer(request, std::move(whenInDoubt));
  Shared<State>().inFlight ? request.Send() : SendAlone(request);
}

bool SendOrder(Request request) { return SendAlone(request); }

// The reply's standing handler puts gold, tools and membership into the user model. The player has heard
// already that the answer before was lost. While another request is under way, what it brings could not be
// told from what the lost one did, so the read-back waits for its end.
void ReadHoldingsBack(Action then) {
  State& state = Shared<State>();
  if (state.inFlight) {
    state.readBackWaits = true;
    if (then) state.afterReadBack.push_back(std::move(then));
    return;
  }
  // Sent after whatever held the line, it serves those that waited for it too.
  auto thens = std::make_shared<std::vector<Action>>(std::exchange(state.afterReadBack, {}));
  if (then) thens->push_back(std::move(then));
  state.readBackWaits = false;
  Request request(protocol::REQUEST_USER_INFO_C2S);
  request.OnReply(Unowned([thens] {
    for (const Action& each : std::exchange(*thens, {})) each();
  }));
  request.OnReply(Unowned([](const protocol::Msg_S2C&) { SendWaitingReadBack(); }));
  // What was to follow still waits for an answer, for the same player only, and it is asked for again later.
  request.OnFailure(Unowned([thens, token = UserInfoModel::Instance().CurrentToken()](int code) {
    State& state = Shared<State>();
    if (IsInDoubt(code) && UserInfoModel::Instance().CurrentToken() == token) {
      for (const Action& each : *thens) {
        state.afterReadBack.push_back(Unowned([token, each] {
          if (UserInfoModel::Instance().CurrentToken() == token) each();
        }));
      }
      state.readBackWaits = true;
    }
    if (state.readBackWaits && !state.retry.running())
      state.retry = UIUtils::DelayExecuteAction(kRetrySeconds, Unowned(&SendWaitingReadBack));
  }));
  request.OneAtATime(state.inFlight).Quietly().Send();
}

void RejectReply(std::string_view field, const std::string& value) {
  engine::LogError(fmt::format("{} is \"{}\", which is not a number", field, value));
  tips::Notice(text::kReplyUnreadable);
  ReadHoldingsBack();
}

}  // namespace transaction
