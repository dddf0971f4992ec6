// The open sockets and whose they are, so that a push finds its player.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "server/transport/listener.h"

namespace server {

/// Every write to a socket goes through here, so frames never interleave.
class SocketHub {
 public:
  void Add(Connection& connection);
  void Remove(Connection& connection);

  /// A socket is nobody's until an envelope with a token comes down it. Its player's pushes wait until then.
  void Identify(Connection& connection, int64_t player);
  void Push(int64_t player, const std::string& frame);
  void ForgetPushes(int64_t player);

  void Send(Connection& connection, std::string_view bytes);
  void SendToAll(std::string_view frame);
  void CloseAll();
  int Count() const;

 private:
  mutable std::mutex mutex_;
  std::map<Connection*, int64_t> owners_;
  std::map<int64_t, std::string> waiting_;
};

}  // namespace server
