// A TCP port on loopback that gives each connection a thread, and can stop at once whatever its peers do.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace server {

inline constexpr char kLoopback[] = "127.0.0.1";

/// Owns a socket. One thread may receive while another sends, and any may close.
class Connection {
 public:
  explicit Connection(int socket) : socket_(socket) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// Waits for some bytes. Empty once the connection has ended.
  std::string Receive();
  /// A peer that has gone, or that has stopped reading, is closed.
  bool Send(std::string_view bytes);
  void Close();
  int Socket() const { return socket_; }

 private:
  const int socket_;
};

class Listener {
 public:
  using Serve = std::function<void(Connection&)>;

  /// Port 0 takes any free one. Throws `std::system_error`.
  explicit Listener(int port);
  /// Closes the connections and waits for their threads.
  ~Listener();

  /// The connection is closed when `serve` returns.
  void Start(Serve serve);
  int Port() const { return port_; }

 private:
  struct Client {
    explicit Client(int socket) : connection(socket) {}
    Connection connection;
    std::atomic<bool> done = false;
    std::jthread thread;
  };

  void Accept(const Serve& serve);

  Connection listening_;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::thread acceptor_;
};

}  // namespace server
