// Carries envelopes to and from one server address, on a send thread and a receive thread. It connects
// again when it has something to send, and what a broken connection left unsent then goes first.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "protocol/envelope.pb.h"
#include "protocol/frames.h"

class TcpStream;

class SocketLink {
 public:
  SocketLink();
  /// Joins both threads.
  ~SocketLink();

  /// Closes the connection in use and waits, at most five seconds, for a new one.
  bool Open(const std::string& address, int port);
  /// Nothing more is tried until `Wake` or `Open`.
  void Close();
  /// Forgets what is queued, in both directions.
  void Clear();

  /// An envelope that cannot be encoded is logged and dropped.
  void Enqueue(const protocol::Msg_C2S& msg);
  std::optional<protocol::Msg_S2C> TakeReceived();
  /// Whether `TakeReceived` has something. The main thread is woken when it comes.
  bool AnyReceived() const;

  /// Lets a link that was closed, or whose last attempt failed, try again.
  void Wake();
  /// While it is paused, no read and no write begins.
  void SetPaused(bool paused);

  bool IsConnected() const;
  /// Neither thread has anything to do, as things stand.
  bool IsIdle() const;
  int SentCount() const;

 private:
  using Lock = std::unique_lock<std::mutex>;
  struct Frame {
    protocol::ProtoId id;
    std::string bytes;
  };

  void SendMessage(const std::stop_token& stop);
  void ReceiveMessage(const std::stop_token& stop);

  // These need the lock. The first three let go of it while they wait.
  bool Connect(Lock& lock);
  void Reconnect(Lock& lock, const std::stop_token& stop);
  void Send(Lock& lock);
  void Receive();
  void Disconnect();
  bool HasWork() const;

  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  std::string address_;
  int port_ = 0;
  std::shared_ptr<TcpStream> stream_;      ///< Null while the connection is down.
  std::shared_ptr<TcpStream> connecting_;  ///< The attempt under way, so that it can be cut short.
  protocol::FrameReader reader_;
  std::deque<std::shared_ptr<const Frame>> outbox_;
  /// Bounded: a server that fills it is left (`Receive`).
  std::deque<protocol::Msg_S2C> inbox_;
  size_t inboxBytes_ = 0;
  std::chrono::steady_clock::time_point nextAttempt_;
  int sentCount_ = 0;
  bool asleep_ = true;
  bool paused_ = false;
  bool mustReconnect_ = false;  ///< Even with nothing to send.

  std::jthread threadSend_, threadRecive_;
};
