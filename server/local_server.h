// The local stand-in for the game, status, content and storage servers, with the controls that tests need.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/transport/http_port.h"
#include "server/transport/socket_hub.h"
#include "server/transport/traffic.h"

namespace protocol {
class Msg_S2C;
}

namespace server {

struct Options {
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;  ///< Empty for the assets beside the running program.
  int port = 0;                     ///< 0 for any free one.
  /// On for real use: every commit waits for the disk, and no log of requests is kept.
  bool longLived = false;
  /// The bounds of the HTTP port. Tests make them small.
  HttpLimits http;
  /// The bounds of the socket.
  SocketLimits sockets;
  /// Hears phone codes and errors, from any thread. May be empty.
  std::function<void(const std::string& line)> console;
};

struct Holdings {
  int64_t gold = 0;
  bool vip = false;
  int bulbs = 0;
  int rockets = 0;

  bool operator==(const Holdings&) const = default;
};

/// Serves on loopback, from threads of its own, for as long as it lives. Safe from any thread.
class LocalServer {
 public:
  /// Throws if the port is taken or the database cannot be opened.
  explicit LocalServer(Options options);
  ~LocalServer();

  /// "http://127.0.0.1:PORT"
  std::string Url() const;
  int Port() const;
  int SocketPort() const;

  /// Throws, naming table and row, if the game's tables cannot be read. Otherwise they load when first
  /// needed.
  void CheckTables();

  /// Faults to come, the requests received, and whether any is being served.
  Traffic& traffic();

  /// Sends an envelope down every open socket.
  void Push(const protocol::Msg_S2C& message);
  void DropSockets();
  int SocketCount() const;
  /// What the sockets' unfinished frames hold.
  size_t SocketBytesHeld() const;

  /// Stops the calendar at this local date.
  void SetDate(std::chrono::year_month_day date);
  std::string LastPhoneCode() const;

  /// These two concern the player who signed in last, or the first to ask for anything since the server
  /// started, and throw if nobody has.
  Holdings GetHoldings() const;
  void SetHoldings(const Holdings& holdings);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace server
