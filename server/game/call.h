// One request on its way through the rules, with all that they may touch.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "server/file_store.h"
#include "server/game/database.h"
#include "server/game/phone_codes.h"
#include "server/game/player.h"
#include "server/game/refusal.h"
#include "server/game/tables.h"

namespace server {

/// What lasts from one request to the next.
struct World {
  Database db;
  const FileStore& files;
  TableSource tables;
  std::function<void(const std::string&)> console;
  PhoneCodes phoneCodes;
  std::string socketHost;
  std::optional<std::chrono::sys_days> fixedDate;
};

struct Outcome {
  int64_t player = 0;  ///< 0 if the request was nobody's.
  pb::Msg_S2C reply;
  std::vector<pb::Msg_S2C> pushes;  ///< For that player.
};

class Call {
 public:
  Call(World& state, const pb::Msg_C2S& message, Outcome& outcome);

  /// The sender. Asking is what makes a request need a login: without one it is refused.
  Player player() const;
  /// Takes the call to be from the holder of this token, if anybody holds it.
  void Authenticate(std::string_view token);
  void ActAs(int64_t player) { outcome_.player = player; }

  const Tables& tables();
  /// Refuses an id that the tables do not have.
  const Country& CountryById(int id);

  /// Queues a push to the sender, to go out once the transaction is committed.
  pb::Msg_S2C& Push(pb::ProtoId id);

  World& world;
  Database& db;
  const pb::Msg_C2S& request;
  pb::Msg_S2C& reply;
  const int today;  ///< The local date, in days from 1970-01-01.

 private:
  Outcome& outcome_;
  const Tables* tables_ = nullptr;
};

struct Route {
  pb::ProtoId request;
  void (*handle)(Call&);
  /// The id of the reply whose body `handle` fills. If it fills none, the answer is a successful common
  /// result.
  pb::ProtoId reply = pb::COMMON_RESULT_S2C;
};

using Routes = std::vector<Route>;

/// Unix time, in milliseconds.
int64_t Now();

}  // namespace server
