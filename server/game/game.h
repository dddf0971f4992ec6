// The game server proper: envelopes in, envelopes out, one at a time and one transaction each.
#pragma once

#include <mutex>

#include "server/game/call.h"

namespace server {

/// Safe from any thread.
class Game {
 public:
  Game(const Options& options, const FileStore& files);

  /// A request that is refused, or that goes wrong, changes nothing and gets a failed common result.
  Outcome Handle(const pb::Msg_C2S& request);
  /// Nothing if there is no such order.
  std::optional<Outcome> ReportPaid(std::string_view orderId);

  void Print(const std::string& line) const { world_.console(line); }
  void CheckTables();
  void SetSocketHost(std::string host);
  void SetDate(std::chrono::year_month_day date);
  std::string LastPhoneCode();
  Holdings GetHoldings();
  void SetHoldings(const Holdings& holdings);

 private:
  Outcome Serve(const pb::Msg_C2S& request);
  Player LastPlayer();

  std::mutex mutex_;
  World world_;
  int64_t lastPlayer_ = 0;
};

}  // namespace server
