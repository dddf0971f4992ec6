#include "puzzle/play/settlement.h"

#include "util/log_utils.h"
#include "world/level_manager.h"

void Settlement::Send(Result result, Callback<int> onGold) {
  protocol::ReportGameSettle_C2S body;
  body.set_recordid(LevelManager::Instance().recordId);
  body.set_playtime(result.playTime);
  body.set_star(result.star);
  body.set_success(result.success);
  LogUtils::Log(fmt::format("Settling record {} after {} s", body.recordid(), result.playTime));
  Request(body)
      .OneAtATime(sending_)
      .OnReply(Unowned([onGold](const protocol::Msg_S2C& reply) { onGold(reply.reportgamesettle().gold()); }))
      .OnReply(Bind(this, &Settlement::Finish))
      .OnFailure(Bind(this, &Settlement::Finish))
      .Send();
}

void Settlement::Then(Action action) {
  waiting_ = std::move(action);
  if (!sending_) Finish();
}
