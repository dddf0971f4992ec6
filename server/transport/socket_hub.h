// The open sockets and whose they are, so that a push finds its player.
#pragma once

#include <atomic>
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
  /// Of what waits to go out on all sockets together. Past it, the peers furthest behind are dropped.
  size_t queued = 64 * 1024 * 1024;
  /// Of the pushes that wait for a player with no socket, for one player and for all together. A push that
  /// would pass either is left out: the client asks for all afresh when it signs in.
  size_t waitingForOne = 64 * 1024;
  size_t waiting = 4 * 1024 * 1024;
  /// How long a sender waits for its frame to go out.
  std::chrono::milliseconds patience{1000};
};

/// Every write to a socket goes through here, so frames never interleave. Each socket has a queue and a
/// thread that empties it, and nothing is written while the list of sockets is locked. A sender waits,
/// outside that lock, until its frame has gone out, so that a push still arrives before the reply to the
/// request that caused it; but it waits `patience` at most, and a peer whose queue grows past `kQueueLimit`,
/// or that is furthest behind when all the queues together would pass `queued`, is dropped. So a peer that
/// does not read holds up no other.
class SocketHub {
 public:
  static constexpr size_t kQueueLimit = 4 * 1024 * 1024;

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
  /// What waits to go out on all sockets, or is going, and the pushes that wait for their players' sockets.
  size_t Queued() const { return queued_; }
  size_t Waiting() const;

 private:
  struct Outbox {
    Outbox(Connection& connection, std::atomic<size_t>& allQueued)
        : connection(connection), allQueued(allQueued) {}
    /// How far the bytes reach in all that was ever queued. Nothing once the peer has been dropped.
    std::optional<uint64_t> Queue(std::string_view bytes, bool thenClose = false);
    /// Until the bytes up to `mark` have gone out, the peer has gone, or `patience` has run out.
    void Await(uint64_t mark, std::chrono::milliseconds patience);
    void Deliver();
    void Finish();
    size_t Pending();
    void Drop();

    Connection& connection;
    std::atomic<size_t>& allQueued;
    int64_t owner = 0;
    std::mutex mutex;
    std::condition_variable ready, progressed;
    std::string queued;
    size_t pending = 0;  ///< What is queued and what is being sent, counted in `allQueued`.
    uint64_t queuedTotal = 0, sentTotal = 0;
    bool closing = false;  ///< After what is queued.
    bool finished = false;
    bool over = false;  ///< Nothing more goes out.
    std::jthread writer;
  };
  /// Frames queued, to be waited for once the lock is released.
  using Marks = std::vector<std::pair<std::shared_ptr<Outbox>, uint64_t>>;

  void Await(const Marks& marks) const;
  /// Queues, after dropping the peers furthest behind while all queues and these bytes would pass the bound.
  /// The hub's lock is held.
  void QueueLocked(const std::shared_ptr<Outbox>& outbox, std::string_view bytes, bool thenClose,
                   Marks& marks);

  const SocketLimits limits_;
  mutable std::mutex mutex_;
  size_t held_ = 0;
  std::atomic<size_t> queued_ = 0;
  std::map<Connection*, std::shared_ptr<Outbox>> outboxes_;
  std::map<int64_t, std::string> waiting_;
  size_t waitingBytes_ = 0;
};

}  // namespace server
