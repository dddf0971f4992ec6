/*
 * Carries one request through the rules. Rules read the sender and the tables from the `Call`, and
 * write the reply and pushes into the `Outcome` that it was given. The player is 0 until
 * `Authenticate` or `ActAs` sets one.
 */
#include "server/game/call.h"

#include <ctime>

#include "server/game/secrets.h"

namespace server {
namespace {

using namespace std::chrono;

// Shifts the clock by the local offset before cutting it to days: 23:30 UTC at +8 hours becomes
// 07:30, and so the next date.
sys_days LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return floor<days>(system_clock::from_time_t(now + local.tm_gmtoff));
}

}  // namespace

Call::Call(World& state, const pb::Msg_C2S& message, Outcome& outcome)
    : world(state),
      db(state.db),
      request(message),
      reply(outcome.reply),
      today(static_cast<int>(state.fixedDate.value_or(LocalDate()).time_since_epoch().count())),
      outcome_(outcome) {}

Player Call::player() const {
  Require(outcome_.player != 0, pb::ERROR_LOGIN_TOKEN_EXPIRED);
  return Player(db, outcome_.player);
}

// An unknown token finds no row, which reads as player 0. That is no error until a rule asks for
// `player()`.
void Call::Authenticate(std::string_view token) {
  ActAs(db.Number("SELECT player FROM tokens WHERE digest = ?", {Digest(token)}));
}

const Tables& Call::tables() {
  // Held for the whole call: a reload would pull the rows from under the rules.
  if (!tables_) tables_ = &world.tables.Current();
  return *tables_;
}

const Country& Call::CountryById(int id) {
  return Required(FindById(tables().countries, id), pb::ERROR_COUNTRY_OR_LEVEL_NULL);
}

// The reference holds only until the next `Push`, which may move the vector's elements.
pb::Msg_S2C& Call::Push(pb::ProtoId id) {
  pb::Msg_S2C& push = outcome_.pushes.emplace_back();
  push.set_protoid(id);
  return push;
}

int64_t Now() { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); }

}  // namespace server
