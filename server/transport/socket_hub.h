// The open sockets and whose they are, so that a push finds its player.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/transport/listener.h"

namespace server {

/// Every write to a socket goes through here, so frames never interleave. Each socket has a queue and a
/// thread that empties it, so a peer that does not read holds up no other; one whose queue grows past
/// `kQueueLimit` is dropped.
class SocketHub {
 public:
  static constexpr size_t kQueueLimit = 4 * 1024 * 1024;

  void Add(Connection& connection);
  /// Waits until what was queued for the socket has gone out, or could not.
  void Remove(Connection& connection);

  /// A socket is nobody's until an envelope with a token comes down it. Its player's pushes wait until then.
  void Identify(Connection& connection, int64_t player);
  void Push(int64_t player, const std::string& frame);
  void ForgetPushes(int64_t player);

  void Send(Connection& connection, std::string_view bytes);
  /// Closes the socket once these bytes have gone out.
  void SendAndClose(Connection& connection, std::string_view bytes);
  void SendToAll(std::string_view frame);
  void CloseAll();
  int Count() const;

 private:
  struct Outbox {
    explicit Outbox(Connection& connection) : connection(connection) {}
    /// False when the peer has been dropped for not reading.
    bool Queue(std::string_view bytes, bool thenClose = false);
    void Deliver();
    void Finish();

    Connection& connection;
    int64_t owner = 0;
    std::mutex mutex;
    std::condition_variable ready;
    std::string queued;
    bool closing = false;  ///< After what is queued.
    bool finished = false;
    std::jthread writer;
  };

  std::shared_ptr<Outbox> Find(Connection& connection) const;

  mutable std::mutex mutex_;
  std::map<Connection*, std::shared_ptr<Outbox>> outboxes_;
  std::map<int64_t, std::string> waiting_;
};

}  // namespace server
