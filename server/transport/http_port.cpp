#include "server/transport/http_port.h"

#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <tuple>

#include <arpa/inet.h>
#include <boost/asio.hpp>
#include <fcntl.h>
#include <fmt/format.h>
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

constexpr std::string_view kEndOfHead = "\r\n\r\n";
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kTrimFrom = 1 << 20;
constexpr std::chrono::milliseconds kAcceptRetry(10);

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& letter : lower) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return lower;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

/// What the port itself needs of a request's head. The library reads the rest once the body is in.
struct Head {
  std::string_view fault;  ///< Why it cannot be read; empty when it can.
  std::optional<size_t> length;
  bool chunked = false;
  bool expectsContinue = false;
};

/// A method, a target and a version that the library reads: it closes the connection without a word on
/// any other, HTTP/0.9's line without a version among them.
bool IsRequestLine(std::string_view line) {
  const size_t first = line.find(' ');
  const size_t last = line.rfind(' ');
  if (first == 0 || first == std::string_view::npos || last == first) return false;
  const std::string_view version = line.substr(last + 1);
  return version == "HTTP/1.1" || version == "HTTP/1.0";
}

/// `head` ends with the line break of its last field.
Head ReadFields(std::string_view head) {
  Head read;
  for (size_t line = head.find("\r\n") + 2; line < head.size();) {
    const size_t end = head.find("\r\n", line);
    const std::string_view field = head.substr(line, end - line);
    line = end + 2;
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos) return {.fault = "the request's head cannot be read"};
    const std::string name = Lower(Trim(field.substr(0, colon)));
    const std::string_view value = Trim(field.substr(colon + 1));
    if (name == "content-length") {
      // Two could only disagree on where this request ends and the next begins.
      if (read.length) return {.fault = "a request may have one Content-Length"};
      size_t length = 0;
      const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      if (error != std::errc() || last != value.data() + value.size() || value.empty())
        return {.fault = "the request's head cannot be read"};
      read.length = length;
    } else if (name == "transfer-encoding") {
      read.chunked = true;
    } else if (name == "expect") {
      read.expectsContinue = Lower(value) == "100-continue";
    }
  }
  return read;
}

}  // namespace

struct HttpPort::Loop {
  explicit Loop(int workers) : workers(workers) {}

  asio::io_context io;
  tcp::acceptor acceptor{io};
  asio::steady_timer retry{io};
  asio::thread_pool workers;
};

/// Lives as long as some handler holds it. Only the loop's thread touches it, but for `received`, which
/// belongs to a worker while the request is answered.
struct HttpPort::Peer {
  Peer(HttpPort& port, tcp::socket socket)
      : port(port), socket(std::move(socket)), deadline(this->socket.get_executor()) {
    ++port.open_;
  }
  ~Peer() {
    port.Release(held);
    --port.open_;
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  void Close() {
    if (std::exchange(closed, true)) return;
    error_code ignored;
    std::ignore = socket.shutdown(tcp::socket::shutdown_both, ignored);
    std::ignore = socket.close(ignored);
    deadline.cancel();
    work.reset();
  }

  /// Closes the connection unless it is done by then.
  void Limit(std::chrono::milliseconds time, const std::shared_ptr<Peer>& self) {
    deadline.expires_after(time);
    deadline.async_wait([self](error_code error) {
      if (!error) self->Close();
    });
  }

  HttpPort& port;
  tcp::socket socket;
  asio::steady_timer deadline;
  std::string received;
  size_t expected = 0;  ///< The whole request, once its head is in.
  size_t held = 0;      ///< Counted against the port's bytes.
  std::string reply;
  std::optional<Traffic::Work> work;
  bool reading = true;  ///< Until the request has arrived or been refused.
  bool closed = false;
};

HttpPort::HttpPort(int port, Traffic& traffic, HttpLimits limits)
    : traffic_(traffic), limits_(limits), loop_(std::make_unique<Loop>(limits.workers)) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  constexpr int kOn = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &kOn, sizeof kOn);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  if (::bind(socket, generic, size) || ::listen(socket, SOMAXCONN) || ::getsockname(socket, generic, &size)) {
    const int error = errno;
    ::close(socket);
    throw std::system_error(error, std::generic_category(), fmt::format("cannot listen on port {}", port));
  }
  port_ = ntohs(address.sin_port);
  loop_->acceptor.assign(tcp::v4(), socket);
}

HttpPort::~HttpPort() {
  loop_->io.stop();
  if (thread_.joinable()) thread_.join();
  loop_->workers.stop();
  loop_->workers.join();
  loop_.reset();  // With the handlers that hold them go the connections.
}

void HttpPort::Start(Serve serve) {
  serve_ = std::move(serve);
  Accept();
  thread_ = std::thread([this] { loop_->io.run(); });
}

void HttpPort::Accept() {
  loop_->acceptor.async_accept([this](error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted) return;
    if (error) {  // Most likely out of descriptors: those who wait are taken once some have closed.
      loop_->retry.expires_after(kAcceptRetry);
      loop_->retry.async_wait([this](error_code stopped) {
        if (!stopped) Accept();
      });
      return;
    }
    error_code ignored;
    ::fcntl(socket.native_handle(), F_SETFD, FD_CLOEXEC);
    std::ignore = socket.non_blocking(true, ignored);
    if (open_ >= limits_.connections) {
      std::ignore =
          socket.write_some(asio::buffer(http::Refusal(http::kUnavailable, "too many connections")), ignored);
      std::ignore = socket.close(ignored);
    } else {
      std::ignore = socket.set_option(tcp::no_delay(true), ignored);
      const auto peer = std::make_shared<Peer>(*this, std::move(socket));
      peer->deadline.expires_after(limits_.arrival);
      peer->deadline.async_wait([this, peer](error_code error) {
        if (!error && peer->reading)
          Refuse(peer, http::kRequestTimeout, "the request took too long to arrive");
      });
      Read(peer);
    }
    Accept();
  });
}

void HttpPort::Read(const std::shared_ptr<Peer>& peer) {
  peer->socket.async_wait(tcp::socket::wait_read, [this, peer](error_code error) {
    if (!peer->reading) return;
    if (error) return peer->Close();
    // Until the head is in, no more than a head is taken; then no more than the request.
    const size_t room =
        peer->expected ? peer->expected - peer->received.size() : limits_.head + 1 - peer->received.size();
    std::array<char, kChunkSize> chunk;
    error_code failed;
    const size_t count =
        peer->socket.read_some(asio::buffer(chunk.data(), std::min(room, chunk.size())), failed);
    if (failed == asio::error::would_block) return Read(peer);
    if (failed || count == 0) return peer->Close();
    peer->received.append(chunk.data(), count);
    if (!peer->expected) return ReadHead(peer);
    if (peer->received.size() < peer->expected) return Read(peer);
    Arrived(peer);
  });
}

void HttpPort::ReadHead(const std::shared_ptr<Peer>& peer) {
  const std::string_view received = peer->received;
  const size_t lineEnd = received.find("\r\n");
  if (lineEnd != std::string_view::npos && !IsRequestLine(received.substr(0, lineEnd)))
    return Refuse(peer, http::kBadRequest, "the request line must end in HTTP/1.1 or HTTP/1.0");
  const size_t end = received.find(kEndOfHead);
  const size_t headSize = end == std::string::npos ? received.size() : end + kEndOfHead.size();
  if (headSize > limits_.head) return Refuse(peer, http::kHeadTooLarge, "the request's head is too large");
  if (end == std::string::npos) return Read(peer);

  const Head head = ReadFields(received.substr(0, end + 2));
  if (!head.fault.empty()) return Refuse(peer, http::kBadRequest, head.fault);
  if (head.chunked) return Refuse(peer, http::kLengthRequired, "a body needs a Content-Length");
  const size_t length = head.length.value_or(0);
  if (length > limits_.request) {
    return Refuse(peer, http::kTooLarge, fmt::format("a request may hold {} bytes at most", limits_.request));
  }
  const size_t whole = headSize + length;
  if (!Reserve(whole)) return Refuse(peer, http::kUnavailable, "the server is busy: try again in a moment");
  peer->held = whole;
  peer->expected = whole;
  if (peer->received.size() >= whole) {
    peer->received.resize(whole);
    return Arrived(peer);
  }
  peer->received.reserve(whole);
  if (head.expectsContinue) {
    error_code ignored;  // A few bytes, and nothing was sent before: they fit.
    std::ignore = peer->socket.write_some(asio::buffer(kContinue), ignored);
  }
  Read(peer);
}

void HttpPort::Arrived(const std::shared_ptr<Peer>& peer) {
  peer->reading = false;
  peer->deadline.cancel();
  peer->work.emplace(traffic_);
  asio::post(loop_->workers, [this, peer] {
    http::Reply reply;
    try {
      reply = serve_(peer->received);
    } catch (const std::exception& error) {
      reply = {http::Refusal(http::kInternalError, "the server could not do that")};
    }
    // The library says nothing on a request that it cannot read.
    if (reply.bytes.empty()) reply = {http::Refusal(http::kBadRequest, "the request cannot be read")};
    const size_t size = std::exchange(peer->received, {}).size();
    // What a large one took lies free in this worker's arena, and would stay with the process.
    if (size >= kTrimFrom) malloc_trim(0);
    asio::post(loop_->io, [this, peer, reply = std::move(reply)]() mutable {
      // From now on the reply is what is held, whatever its size: the next requests make room for it.
      Release(std::exchange(peer->held, reply.bytes.size()));
      held_ += peer->held;
      const size_t count = reply.bytes.size() - reply.withheld;
      Write(peer, std::move(reply.bytes), count);
    });
  });
}

void HttpPort::Refuse(const std::shared_ptr<Peer>& peer, int status, std::string_view reason) {
  peer->reading = false;
  peer->received = {};
  error_code ignored;
  std::ignore = peer->socket.cancel(ignored);
  Write(peer, http::Refusal(status, reason), std::string::npos);
}

void HttpPort::Write(const std::shared_ptr<Peer>& peer, std::string bytes, size_t count) {
  peer->reply = std::move(bytes);
  peer->Limit(limits_.delivery, peer);
  const auto sent = asio::buffer(peer->reply.data(), std::min(count, peer->reply.size()));
  asio::async_write(peer->socket, sent, [this, peer](error_code error, size_t) {
    peer->work.reset();
    peer->reply = {};
    Release(std::exchange(peer->held, 0));
    if (error) return peer->Close();
    error_code ignored;
    std::ignore = peer->socket.shutdown(tcp::socket::shutdown_send, ignored);
    Drain(peer);
  });
}

/// Whatever the peer still sends is thrown away until it closes, so that it reads the reply before it hears
/// that the connection has been reset.
void HttpPort::Drain(const std::shared_ptr<Peer>& peer) {
  peer->socket.async_wait(tcp::socket::wait_read, [this, peer](error_code error) {
    if (error || peer->closed) return peer->Close();
    std::array<char, kChunkSize> chunk;
    error_code failed;
    const size_t count = peer->socket.read_some(asio::buffer(chunk), failed);
    if (failed == asio::error::would_block || (!failed && count > 0)) return Drain(peer);
    peer->Close();
  });
}

bool HttpPort::Reserve(size_t bytes) {
  size_t held = held_;
  do {
    if (held + bytes > limits_.held) return false;
  } while (!held_.compare_exchange_weak(held, held + bytes));
  return true;
}

void HttpPort::Release(size_t bytes) { held_ -= bytes; }

}  // namespace server
