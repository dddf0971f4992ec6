/*
 * Runs requests one at a time against the world. The public methods that touch shared state take
 * `mutex_`; the private ones expect it to be held already. `Handle` finds the route, runs its rule
 * in a transaction and turns exceptions into failed results, while `ReportPaid` lets them through
 * to its caller. Pushes are only collected here, and the caller sends them after the commit.
 */
#include "server/game/game.h"

#include <map>

#include <fmt/format.h>

#include "server/game/rules.h"

namespace server {
namespace {

const Route& RouteOf(pb::ProtoId id) {
  static const auto kRoutes = [] {
    // Built once, at the first request. Should two areas list the same id, `emplace` keeps the
    // earlier one.
    std::map<pb::ProtoId, Route> routes;
    for (const auto area :
         {AccountRoutes, AchievementRoutes, AdvertRoutes, CountryRoutes, LevelRoutes, PaymentRoutes,
          ProfileRoutes, RedeemRoutes, ShopRoutes, SignInRoutes, SocialRoutes, SystemRoutes}) {
      for (const Route& route : area()) routes.emplace(route.request, route);
    }
    return routes;
  }();
  Require(kRoutes.contains(id), pb::ERROR_HTTP_PROTO_ERROR);
  return kRoutes.at(id);
}

}  // namespace

Game::Game(const Options& options, const FileStore& files)
    : world_{Database(options.dataDir / "server.db", options.longLived, options.console), files,
             TableSource(files), options.console} {
  // An empty `std::function` throws when called, so a silent one takes its place and `Print` need
  // not ask.
  if (!world_.console) world_.console = [](const std::string&) {};
}

Outcome Game::Handle(const pb::Msg_C2S& request) {
  const std::scoped_lock lock(mutex_);
  try {
    return Serve(request);
  } catch (const Refusal& refusal) {
    // A fresh outcome: player 0 and no pushes, whatever the rule had gathered before it refused.
    return {.reply = pb::FailureResult(request.protoid(), refusal.code)};
  } catch (const std::exception& error) {
    Print(fmt::format("error in {}: {}", pb::NameOf(request.protoid()), error.what()));
    return {.reply = pb::FailureResult(request.protoid(), pb::ERROR_NORMAL)};
  }
}

Outcome Game::Serve(const pb::Msg_C2S& request) {
  const Route& route = RouteOf(request.protoid());
  Require(pb::HasBody(request), pb::ERROR_PROTO_PARAM_NOT_ENOUGH);

  Outcome outcome;
  world_.db.Transact([&] {
    Call call(world_, request, outcome);
    // Comes before the rule, so that `player()` works in it. A login can still replace the player
    // through `ActAs`.
    call.Authenticate(request.token());
    route.handle(call);
  });
  // Only after the commit, so a failed login leaves the last player as it was.
  if (route.request == pb::REQUEST_LOGIN_C2S) lastPlayer_ = outcome.player;

  outcome.reply.set_protoid(route.reply);
  // A rule that filled no body, or a route without a reply type, ends in the common result, which
  // names the request.
  if (!pb::HasBody(outcome.reply)) outcome.reply = pb::SuccessResult(route.request);
  return outcome;
}

std::optional<Outcome> Game::ReportPaid(std::string_view orderId) {
  const std::scoped_lock lock(mutex_);
  Outcome outcome;
  bool known = false;
  world_.db.Transact([&] {
    // No client message lies behind a payment, so an empty one stands in and no token is looked
    // up.
    Call call(world_, pb::Msg_C2S::default_instance(), outcome);
    known = CreditOrder(call, orderId);
  });
  return known ? std::optional(outcome) : std::nullopt;
}

void Game::CheckTables() {
  const std::scoped_lock lock(mutex_);
  world_.tables.Current();
}

void Game::SetSocketHost(std::string host) {
  const std::scoped_lock lock(mutex_);
  world_.socketHost = std::move(host);
}

void Game::SetDate(std::chrono::year_month_day date) {
  const std::scoped_lock lock(mutex_);
  world_.fixedDate = date;
}

std::string Game::LastPhoneCode() {
  const std::scoped_lock lock(mutex_);
  return world_.phoneCodes.Last();
}

Holdings Game::GetHoldings() {
  const std::scoped_lock lock(mutex_);
  return LastPlayer().GetHoldings();
}

void Game::SetHoldings(const Holdings& holdings) {
  const std::scoped_lock lock(mutex_);
  LastPlayer().SetHoldings(holdings);
}

// Takes no lock, since its callers hold `mutex_` and a `std::mutex` must not be locked twice by
// one thread.
Player Game::LastPlayer() {
  if (lastPlayer_ == 0) throw std::logic_error("nobody has signed in");
  return Player(world_.db, lastPlayer_);
}

}  // namespace server
