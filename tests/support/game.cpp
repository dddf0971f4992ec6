/*
 * Runs the app against a server of its own and keeps the two in step. The server starts first, as
 * the settings need its address; `launch` then hands those settings to the app, and `signIn` goes
 * on until the hub is open and settled. Before a frame, `beforeFrame` waits until the server has
 * recorded what the socket sent, by comparing `framesSent_` and `framesReceived_` with the running
 * totals of the link and the server. Whatever restarts or clears one of those totals must reset
 * its counter.
 */
#include "support/game.h"

#include <cstdlib>

#include "account/login_manager.h"
#include "account/user_info_model.h"
#include "app/eternal_game_object.h"
#include "engine/storage/settings_store.h"
#include "framework/multilingual_manager.h"
#include "framework/node_manager.h"
#include "framework/tip_manager.h"
#include "net/socket_client.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/simulated_advert.h"
#include "util/constant_utils.h"

using namespace std::chrono_literals;

namespace {

/// For the requests with which the hub opens, and those that follow from their replies.
constexpr int kFramesToSettle = 4;

/// By the wall clock, for work on other threads.
bool Await(const std::function<bool()>& done, std::chrono::milliseconds patience = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // The condition is tested before the deadline, so one that already holds succeeds even without
  // patience. On a timeout the caller decides whether to throw.
  for (; !done(); std::this_thread::yield()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
  return true;
}

}  // namespace

void UseLanguageOfTheRun() {
  const char* language = std::getenv("PELMORA_LANGUAGE");
  if (language && language == std::string_view("English")) {
    MultilingualManager::SetLanguageType(LanguageType::English);
  }
}

Game::Game() {
  startServer();
  settings.SetServer(server_->Url());
  settings.isDebugLog = std::getenv("PELMORA_VERBOSE") != nullptr;
}

Game::~Game() {
  // The server may already be gone through `stopServer`.
  if (server_) traffic().ClearFaults();
  stopEngine();
}

void Game::stopServer() {
  // Keeping the port lets `startServer` come back at the address the app already has in its
  // settings.
  serverPort_ = server_->Port();
  server_.reset();
}

void Game::startServer() {
  // The same data folder is used again, so what the server stored there outlives a stop.
  server_.emplace(server::Options{.dataDir = serverFolder_.path(), .port = serverPort_});
  // What went down the socket meanwhile never arrived.
  framesReceived_ = 0;
  if (SocketClient::GetSocketClient()) framesSent_ = SocketClient::Instance().link().SentCount();
}

void Game::launch() {
  AppSettings::Use(settings);
  UseLanguageOfTheRun();
  isHubOpen_ = false;
  framesSent_ = 0;
  // A test that wants these asks for them in the same way.
  SimulatedAdvert::Script(AdType::Splash, SimulatedAdvert::Outcome::NoFill);
  SimulatedAdvert::Script(AdType::Banner, SimulatedAdvert::Outcome::NoFill);
  EternalGameObject::Launch();
  LoginManager::Instance().hubOpened += Bind(this, [this] { isHubOpen_ = true; });
}

void Game::restart() {
  // `launch` sets `framesSent_` to zero, but `framesReceived_` stays, because the server and its
  // records live on.
  step();  // The settings are saved at the end of a frame.
  restartEngine();
  launch();
}

void Game::signIn() {
  if (EternalGameObject::Instance()) {
    restart();
  } else {
    engine::SettingsStore::SetInt(ConstantUtils::FirstRunKey, 0);
    launch();
  }
  waitForHub();
}

void Game::waitForHub() {
  // Taking the flag back to false makes the next call wait for a new opening of the hub.
  runUntil([this] { return std::exchange(isHubOpen_, false); });
  closeTips();
  const Ref<Node> hub = NodeManager::GetNode("MainNode");
  runUntil([&hub] { return !hub || !hub->isSwitching(); });
  step(kFramesToSettle);
}

std::vector<protocol::Msg_C2S> Game::received(protocol::ProtoId id) {
  // Lets requests still on their way reach the server's records before these are read.
  beforeFrame();
  std::vector<protocol::Msg_C2S> requests;
  for (const server::ReceivedRequest& request : traffic().Received(id)) requests.push_back(*request.message);
  return requests;
}

void Game::setHoldings(const server::Holdings& holdings) {
  // Both sides are set, so that the client agrees with the server without waiting for a reply.
  server_->SetHoldings(holdings);
  UserInfoModel& user = UserInfoModel::Instance();
  user.RefreshVIP(holdings.vip);
  user.RefreshGoldNum(holdings.gold);
  user.RefreshAutoTagNum(holdings.bulbs);
  user.RefreshRocketNum(holdings.rockets);
}

server::Holdings Game::clientHoldings() {
  const UserInfoModel& user = UserInfoModel::Instance();
  return {user.GoldNum(), user.IsVip(), user.AutoTagNum(), user.RocketNum()};
}

std::string Game::tipText() {
  const auto tip = TipManager::Instance().GetCurrentShowTip();
  return tip ? textOf(tip->object().name() + "/describeTxt") : "";
}

void Game::closeTips() { TipManager::Instance().CloseAllTip(); }

void Game::stallNext(server::Target target) {
  // Earlier socket frames get through first, so the stall does not catch one of them. Waiting for
  // the web stays off until `releaseStalled` turns it on again.
  beforeFrame();
  traffic().StallNext(std::move(target));
  setWaitForWeb(false);
}

void Game::holdReplyToNext(server::Target target) {
  beforeFrame();
  traffic().HoldReplyToNext(std::move(target));
  setWaitForWeb(false);
}

void Game::releaseStalled() {
  // Each check runs a frame, since the app may need several before it sends the request that is to
  // be held.
  const bool isHeld = Await([this] {
    step();
    return traffic().StalledCount() > 0;
  });
  if (!isHeld) throw std::runtime_error("no request was held back");
  traffic().Release();
  // By the wall clock, as the server answers: the frames would otherwise run far ahead of a loaded machine.
  if (!Await([this] { return traffic().IsIdle(); })) throw std::runtime_error("the server hangs");
  setWaitForWeb(true);
}

void Game::beforeFrame() {
  Driver::beforeFrame();
  if (SocketClient::GetSocketClient() && server_) waitForSocket();
}

void Game::forgetRecords() {
  traffic().ForgetReceived();
  DesktopHost::Install().ForgetCalls();
  // This counts the records just dropped; `framesSent_` follows the link's own total and stays.
  framesReceived_ = 0;
}

void Game::waitForSocket() {
  const SocketLink& link = SocketClient::Instance().link();
  const auto isIdle = [&link] { return link.IsIdle(); };
  if (!Await(isIdle)) throw std::runtime_error("the socket hangs");

  // Takes the frames sent since the last call and moves the mark: with 7 sent and a mark of 5 it
  // gives 2 and leaves 7. If 5 had been received, the wait below is for 7.
  const int sent = link.SentCount() - std::exchange(framesSent_, link.SentCount());
  if (sent <= 0) return;
  const auto framesReceived = [this] {
    const auto isFrame = [](const server::ReceivedRequest& request) { return request.path.empty(); };
    return static_cast<size_t>(std::ranges::count_if(traffic().Received(), isFrame));
  };
  // A frame that went down a connection as it broke never arrives, so this wait may run out.
  Await([&] { return framesReceived() >= framesReceived_ + sent && traffic().IsIdle(); }, 2s);
  // Takes the real count, not the expected one, so that a lost frame is not waited for again next
  // time.
  framesReceived_ = framesReceived();
  Await(isIdle);
}
