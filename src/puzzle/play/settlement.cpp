#include "puzzle/play/settlement.h"

#include <set>

#include <fmt/format.h>

#include "account/transaction.h"
#include "account/user_info_model.h"
#include "engine/storage/settings_store.h"
#include "framework/node_manager.h"
#include "framework/tips.h"
#include "framework/translate.h"
#include "protocol/base64.h"
#include "protocol/envelope.pb.h"
#include "puzzle/play/play_hooks.h"
#include "text/play.h"
#include "util/log_utils.h"
#include "util/parse.h"
#include "util/ui_utils.h"

namespace {

using protocol::ReportGameSettle_C2S;
using SettingsStore = engine::SettingsStore;

/// The settlements not yet answered, a line each: the player's id, a blank, and the request in base64.
constexpr const char* kKeptKey = "KeptSettlements";
constexpr double kRetrySeconds = 10;

/// What is on its way holds up only those who must hear the server after it. `records` are those of the
/// settlements on their way, so that none goes twice at once.
struct OnItsWay {
  int count = 0;
  std::vector<Action> waiting;
  std::set<int64_t> records;
  RoutineHandle retry;
};

void Ended() {
  OnItsWay& pending = Shared<OnItsWay>();
  if (--pending.count > 0) return;
  for (const Action& action : std::exchange(pending.waiting, {})) action();
}

std::vector<std::string> KeptLines() {
  std::vector<std::string> lines = Split(SettingsStore::GetString(kKeptKey), '\n');
  std::erase(lines, "");
  return lines;
}

void SetKeptLines(const std::vector<std::string>& lines) {
  if (lines.empty()) return SettingsStore::DeleteKey(kKeptKey);
  SettingsStore::SetString(kKeptKey, fmt::format("{}", fmt::join(lines, "\n")));
}

std::optional<ReportGameSettle_C2S> ReadLine(const std::string& line) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos || line.substr(0, blank) != UserInfoModel::Instance().UserId()) return {};
  const std::optional<std::string> bytes = protocol::DecodeBase64(std::string_view(line).substr(blank + 1));
  ReportGameSettle_C2S body;
  // Asked apart, since the library's own message for a missing member would describe the whole schema.
  if (!bytes || !body.ParsePartialFromString(*bytes) || !body.IsInitialized()) return {};
  return body;
}

/// The signed-in player's.
std::vector<ReportGameSettle_C2S> Kept() {
  std::vector<ReportGameSettle_C2S> kept;
  for (const std::string& line : KeptLines()) {
    if (std::optional<ReportGameSettle_C2S> body = ReadLine(line)) kept.push_back(std::move(*body));
  }
  return kept;
}

void Keep(const ReportGameSettle_C2S& body) {
  std::vector<std::string> lines = KeptLines();
  lines.push_back(UserInfoModel::Instance().UserId() + " " +
                  protocol::EncodeBase64(body.SerializeAsString()));
  SetKeptLines(lines);
}

void Forget(int64_t recordId) {
  std::vector<std::string> lines = KeptLines();
  std::erase_if(lines, [recordId](const std::string& line) {
    const std::optional<ReportGameSettle_C2S> body = ReadLine(line);
    return body && body->recordid() == recordId;
  });
  SetKeptLines(lines);
}

void TryAgainLater() {
  OnItsWay& pending = Shared<OnItsWay>();
  if (!pending.retry.running()) {
    pending.retry = UIUtils::DelayExecuteAction(kRetrySeconds, Unowned(&Settlement::SendKept));
  }
}

/// An open level screen shows the level solved.
void RefreshLevels() {
  if (NodeManager::GetNode("LevelNode")) PlayHooks::Current().refreshLevels();
}

void Answered(int64_t recordId, bool isResent, const Callback<int>& onGold, int gold) {
  Shared<OnItsWay>().records.erase(recordId);
  Forget(recordId);
  UserInfoModel::Instance().AddGoldNum(gold, true);
  if (isResent) {
    tips::Notice(gold > 0 ? Translate(text::kResultSavedWithGold, gold) : Translate(text::kResultSaved));
    RefreshLevels();
  }
  if (onGold) onGold(gold);
}

void Failed(int64_t recordId, bool isResent, int code) {
  Shared<OnItsWay>().records.erase(recordId);
  if (code == Request::kNoAnswer || code == protocol::kTransportFailure) {
    if (!isResent) tips::Notice(text::kResultSavedLater);
    return TryAgainLater();
  }
  Forget(recordId);
  if (!isResent) return;
  // The server had served it before its answer was lost, and what it brought is in the holdings now.
  if (code == protocol::ERROR_REPORT_GAME_SETTLE_TIME) {
    tips::Notice(text::kResultSaved);
    transaction::ReadHoldingsBack();
  }
  RefreshLevels();
}

void Post(const ReportGameSettle_C2S& body, bool isResent, Callback<int> onGold) {
  const int64_t recordId = body.recordid();
  OnItsWay& pending = Shared<OnItsWay>();
  if (!pending.records.insert(recordId).second) return;
  ++pending.count;
  // The player hears of a settlement that went nowhere from its own words, and not from the common tip.
  Request request(body);
  if (isResent) request.Expecting(protocol::ERROR_REPORT_GAME_SETTLE_TIME);
  request.Quietly()
      .OnReply(Unowned([recordId, isResent, onGold = std::move(onGold)](const protocol::Msg_S2C& reply) {
        Answered(recordId, isResent, onGold, reply.reportgamesettle().gold());
      }))
      .OnReply(Unowned(&Ended))
      .OnFailure(Unowned([recordId, isResent](int code) { Failed(recordId, isResent, code); }))
      .OnFailure(Unowned(&Ended));
  // What a settlement brings goes one way, like every change of the holdings.
  transaction::SendEarned(std::move(request), nullptr);
}

}  // namespace

void Settlement::Send(Result result, Callback<int> onGold) {
  const int64_t recordId = PlayHooks::Current().recordId();
  if (recordId == settledRecord_) return;
  settledRecord_ = recordId;
  ReportGameSettle_C2S body;
  body.set_recordid(recordId);
  body.set_playtime(result.playTime);
  body.set_star(result.star);
  body.set_success(result.success);
  LogUtils::Log(fmt::format("Settling record {} after {} s", body.recordid(), result.playTime));
  Keep(body);
  Post(body, /*isResent=*/false, std::move(onGold));
}

void Settlement::SendKept() {
  if (UserInfoModel::Instance().CurrentToken().empty()) return;
  for (const ReportGameSettle_C2S& body : Kept()) Post(body, /*isResent=*/true, nullptr);
}

bool Settlement::IsOnItsWay() { return Shared<OnItsWay>().count > 0; }

void Settlement::AfterAll(Action action) {
  if (!IsOnItsWay()) return action();
  Shared<OnItsWay>().waiting.push_back(std::move(action));
}
