// The HTTP port on loopback. One thread waits on every connection and reads what arrives; a fixed pool of
// workers answers the requests that have arrived whole. What a peer can hold is bounded: the connections, the
// time that a request may take to arrive and a reply to leave, and the bytes held for requests and replies.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/transport/http.h"
#include "server/transport/traffic.h"

namespace server {

struct HttpLimits {
  /// Past this a new connection is closed at once.
  int connections = 2048;
  /// From the connection to the last byte of the request. A peer that is slower is closed.
  std::chrono::milliseconds arrival{10'000};
  /// For the reply to be taken up.
  std::chrono::milliseconds delivery{30'000};
  size_t head = 8 * 1024;
  size_t request = 32 * 1024 * 1024;
  /// Of all requests and replies together. A request that does not fit is refused as busy.
  size_t held = 64 * 1024 * 1024;
  int workers = 16;
};

class HttpPort {
 public:
  using Serve = std::function<http::Reply(std::string_view request)>;

  /// Port 0 takes any free one. Throws `std::system_error`.
  HttpPort(int port, Traffic& traffic, HttpLimits limits = {});
  /// Closes the connections, and waits for the workers.
  ~HttpPort();
  HttpPort(const HttpPort&) = delete;
  HttpPort& operator=(const HttpPort&) = delete;

  /// `serve` runs on the workers.
  void Start(Serve serve);
  int Port() const { return port_; }
  /// Connections open now.
  int Count() const { return open_; }
  /// Bytes held now.
  size_t Held() const { return held_; }

 private:
  struct Loop;
  struct Peer;

  void Accept();
  void Read(const std::shared_ptr<Peer>& peer);
  void Arrived(const std::shared_ptr<Peer>& peer);
  void ReadHead(const std::shared_ptr<Peer>& peer);
  void Refuse(const std::shared_ptr<Peer>& peer, int status, std::string_view reason);
  void Write(const std::shared_ptr<Peer>& peer, std::string bytes, size_t count);
  void Drain(const std::shared_ptr<Peer>& peer);
  bool Reserve(size_t bytes);
  void Release(size_t bytes);

  Traffic& traffic_;
  const HttpLimits limits_;
  Serve serve_;
  std::unique_ptr<Loop> loop_;
  int port_ = 0;
  std::atomic<int> open_ = 0;
  std::atomic<size_t> held_ = 0;
  std::thread thread_;
};

}  // namespace server
