#include "puzzle/play/settlement.h"

#include "protocol/envelope.pb.h"
#include "util/log_utils.h"
#include "world/level_manager.h"

namespace {

/// What is on its way holds up only those who must hear the server after it.
struct OnItsWay {
  int count = 0;
  std::vector<Action> waiting;
};

void Ended() {
  OnItsWay& pending = Shared<OnItsWay>();
  if (--pending.count > 0) return;
  for (const Action& action : std::exchange(pending.waiting, {})) action();
}

}  // namespace

void Settlement::Send(Result result, Callback<int> onGold) {
  const int64_t recordId = LevelManager::Instance().recordId;
  if (recordId == settledRecord_) return;
  settledRecord_ = recordId;
  protocol::ReportGameSettle_C2S body;
  body.set_recordid(recordId);
  body.set_playtime(result.playTime);
  body.set_star(result.star);
  body.set_success(result.success);
  LogUtils::Log(fmt::format("Settling record {} after {} s", body.recordid(), result.playTime));
  ++Shared<OnItsWay>().count;
  Request(body)
      .OnReply(Unowned([onGold](const protocol::Msg_S2C& reply) { onGold(reply.reportgamesettle().gold()); }))
      .OnReply(Unowned(&Ended))
      .OnFailure(Unowned(&Ended))
      .Send();
}

bool Settlement::IsOnItsWay() { return Shared<OnItsWay>().count > 0; }

void Settlement::AfterAll(Action action) {
  if (!IsOnItsWay()) return action();
  Shared<OnItsWay>().waiting.push_back(std::move(action));
}
