// The open sockets and whose they are, so that a push finds its player.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/transport/listener.h"

namespace server {

struct SocketLimits {
  /// Past this a new socket is closed at once.
  int connections = 256;
  /// Of the frames that have begun to arrive on all sockets together. A socket whose frame would pass it is
  /// dropped.
  size_t held = 64 * 1024 * 1024;
};

/// Every write to a socket goes through here, so frames never interleave. Each socket has a queue and a
/// thread that empties it, and nothing is written while the list of sockets is locked. A sender waits,
/// outside that lock, until its frame has gone out, so that a push still arrives before the reply to the
/// request that caused it; but it waits `kPatience` at most, and a peer whose queue grows past `kQueueLimit`
/// is dropped. So a peer that does not read holds up no other.
class SocketHub {
 public:
  static constexpr size_t kQueueLimit = 4 * 1024 * 1024;
  static constexpr std::chrono::milliseconds kPatience{1000};

  explicit SocketHub(SocketLimits limits = {}) : limits_(limits) {}

  /// False, and the socket is not taken, once the hub holds as many as it may.
  bool Add(Connection& connection);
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

  /// Counts what a socket's unfinished frames hold, `held` before and `holding` now, against the bytes
  /// that all sockets may hold. False if that would pass the bound, and then `held` stays.
  bool Hold(size_t& held, size_t holding);
  size_t Held() const;

 private:
  struct Outbox {
    explicit Outbox(Connection& connection) : connection(connection) {}
    /// How far the bytes reach in all that was ever queued. Nothing once the peer has been dropped.
    std::optional<uint64_t> Queue(std::string_view bytes, bool thenClose = false);
    /// Until the bytes up to `mark` have gone out, the peer has gone, or patience has run out.
    void Await(uint64_t mark);
    void Deliver();
    void Finish();

    Connection& connection;
    int64_t owner = 0;
    std::mutex mutex;
    std::condition_variable ready, progressed;
    std::string queued;
    uint64_t queuedTotal = 0, sentTotal = 0;
    bool closing = false;  ///< After what is queued.
    bool finished = false;
    bool over = false;  ///< Nothing more goes out.
    std::jthread writer;
  };
  /// Frames queued, to be waited for once the lock is released.
  using Marks = std::vector<std::pair<std::shared_ptr<Outbox>, uint64_t>>;

  static void Await(const Marks& marks);
  std::shared_ptr<Outbox> Find(Connection& connection) const;

  const SocketLimits limits_;
  mutable std::mutex mutex_;
  size_t held_ = 0;
  std::map<Connection*, std::shared_ptr<Outbox>> outboxes_;
  std::map<int64_t, std::string> waiting_;
};

}  // namespace server
