/*
 * Assembles the server from its parts and passes the controls of LocalServer on to them. Parts
 * builds the stores, the game and the desk, then the two ports that feed requests to the desk. The
 * constructor starts the ports once all of that stands, and destruction takes it down in reverse.
 */
#include "server/local_server.h"

#include <fmt/format.h>

#include "protocol/frames.h"
#include "server/front_desk.h"

namespace server {
namespace {

namespace fs = std::filesystem;

fs::path AssetsDir(const Options& options) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  // Two levels up from the program: /opt/x/bin/server gives /opt/x/assets.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
}

/// Next to a fixed gate port if it can be, so that a running game finds the socket again after a restart.
Listener SocketListener(int gatePort) {
  try {
    // With the gate on 37111 the socket tries 37112.
    return Listener(gatePort == 0 ? 0 : gatePort + 1);
  } catch (const std::system_error&) {
    return Listener(0);
  }
}

}  // namespace

// Members are built in the order of their declaration, and the later ones hold references to the
// earlier ones, so the order must stay.
struct LocalServer::Parts {
  explicit Parts(const Options& options)
      : files(options.dataDir, AssetsDir(options)),
        game(options, files),
        traffic(!options.longLived),
        sockets(options.sockets),
        desk(game, files, traffic, sockets),
        httpPort(options.port, traffic, options.http),
        socketListener(SocketListener(options.port)) {}

  FileStore files;
  Game game;
  Traffic traffic;
  SocketHub sockets;
  FrontDesk desk;
  // Last, so that their threads have ended before anything that they use goes.
  HttpPort httpPort;
  Listener socketListener;
};

LocalServer::LocalServer(Options options) : parts_(std::make_unique<Parts>(options)) {
  // Both ports have their numbers by now, but neither serves yet, so no request can find the
  // socket's host unset.
  parts_->game.SetSocketHost(fmt::format("{}:{}", kLoopback, SocketPort()));
  // The ports keep a plain pointer to the desk, which stays valid because Parts never moves and
  // the desk outlives both ports.
  parts_->httpPort.Start(std::bind_front(&FrontDesk::ServeHttp, &parts_->desk));
  parts_->socketListener.Start(std::bind_front(&FrontDesk::ServeSocket, &parts_->desk));
}

// Runs while every part still exists; only afterwards does `parts_` go, the ports first.
LocalServer::~LocalServer() { parts_->traffic.Close(); }

std::string LocalServer::Url() const { return fmt::format("http://{}:{}", kLoopback, Port()); }
int LocalServer::Port() const { return parts_->httpPort.Port(); }
int LocalServer::SocketPort() const { return parts_->socketListener.Port(); }
void LocalServer::CheckTables() { parts_->game.CheckTables(); }
Traffic& LocalServer::traffic() { return parts_->traffic; }

void LocalServer::Push(const pb::Msg_S2C& message) {
  // The package is built once, and the same bytes go to all sockets.
  parts_->sockets.SendToAll(pb::BuildPackage(message, true));
}
void LocalServer::DropSockets() { parts_->sockets.CloseAll(); }
int LocalServer::SocketCount() const { return parts_->sockets.Count(); }
size_t LocalServer::SocketBytesHeld() const { return parts_->sockets.Held(); }

void LocalServer::SetDate(std::chrono::year_month_day date) { parts_->game.SetDate(date); }
std::string LocalServer::LastPhoneCode() const { return parts_->game.LastPhoneCode(); }
Holdings LocalServer::GetHoldings() const { return parts_->game.GetHoldings(); }
void LocalServer::SetHoldings(const Holdings& holdings) { parts_->game.SetHoldings(holdings); }

}  // namespace server
