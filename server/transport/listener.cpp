/*
 * Accepts TCP connections on loopback and runs the serving function for each on a thread of its
 * own. The accept thread alone owns the list of clients: it reaps finished ones after each accept
 * and, when stopping, shuts the remaining sockets down before the list's destruction joins their
 * threads. Closing a `Connection` only shuts it down, which wakes a blocked receive or send; the
 * destructor frees the descriptor.
 */
#include "server/transport/listener.h"

#include <array>
#include <system_error>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server {
namespace {

constexpr size_t kChunkSize = 16 * 1024;
constexpr timeval kSendTimeout{.tv_sec = 30};
constexpr std::chrono::milliseconds kAcceptRetry(10);
constexpr int kOn = 1;

}  // namespace

Connection::~Connection() { ::close(socket_); }

std::string Connection::Receive() {
  std::array<char, kChunkSize> chunk;
  // A signal restarts the call. An error and an orderly end both come back as the empty string, so
  // a caller cannot tell them apart.
  const ssize_t count = TEMP_FAILURE_RETRY(::recv(socket_, chunk.data(), chunk.size(), 0));
  return count > 0 ? std::string(chunk.data(), count) : std::string();
}

bool Connection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // `MSG_NOSIGNAL` turns a write to a vanished peer into an error instead of a SIGPIPE, which by
    // default ends the process. The kernel may take only a part: of 100 bytes with 60 taken, the
    // next round sends the other 40.
    const ssize_t count = TEMP_FAILURE_RETRY(::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    if (count <= 0) {
      Close();
      return false;
    }
    bytes.remove_prefix(count);
  }
  return true;
}

// The descriptor stays open, so that no other thread can be left holding a number that has been reused.
void Connection::Close() { ::shutdown(socket_, SHUT_RDWR); }

Listener::Listener(int port) : listening_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  // Accepted connections inherit these.
  const int socket = listening_.Socket();
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &kOn, sizeof kOn);
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &kOn, sizeof kOn);

  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  if (::bind(socket, generic, size) || ::listen(socket, SOMAXCONN) || ::getsockname(socket, generic, &size)) {
    // Saved first, because formatting the message could overwrite `errno`.
    const int error = errno;
    throw std::system_error(error, std::generic_category(), fmt::format("cannot listen on port {}", port));
  }
  port_ = ntohs(address.sin_port);
}

Listener::~Listener() {
  // Set before the shutdown, so that the accept it wakes finds the flag and leaves the loop
  // instead of retrying.
  stopping_ = true;
  listening_.Close();
  if (acceptor_.joinable()) acceptor_.join();
}

void Listener::Start(Serve serve) { acceptor_ = std::thread(&Listener::Accept, this, std::move(serve)); }

void Listener::Accept(const Serve& serve) {
  std::list<Client> clients;
  while (!stopping_) {
    const int socket = ::accept4(listening_.Socket(), nullptr, nullptr, SOCK_CLOEXEC);
    // Runs after a failed accept too, so finished clients give their descriptors back even when
    // none are left for a new one. `thread` is the last member of `Client` and is destroyed first,
    // so it is joined before its connection goes.
    clients.remove_if([](const Client& client) { return client.done.load(); });
    if (socket < 0) {
      if (!stopping_) std::this_thread::sleep_for(kAcceptRetry);
      continue;
    }
    // A list keeps its elements in place, so the reference that the thread captures stays valid
    // while others come and go.
    Client& client = clients.emplace_back(socket);
    client.thread = std::jthread([&client, &serve] {
      serve(client.connection);
      client.connection.Close();
      client.done = true;
    });
  }
  for (Client& client : clients) client.connection.Close();
}

}  // namespace server
