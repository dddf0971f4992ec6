/*
 * Wraps one non-blocking socket: each operation is tried at once, and WaitFor polls where the
 * kernel is not ready. The descriptor lives as long as the object, and Shutdown ends the traffic
 * without closing it.
 */
#include "net/tcp_stream.h"

#include <system_error>

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kPackageMaxLength = 1024;

bool IsTransient(int error) { return error == EAGAIN || error == EINTR; }

}  // namespace

TcpStream::TcpStream() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
  const int on = 1;  // Frames are small, and each is wanted at once.
  setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

TcpStream::~TcpStream() { close(socket_); }

void TcpStream::Connect(const std::string& address, int port, Patience patience) {
  sockaddr_in peer{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
  // The range check catches what the cast above cuts off: port 65537 would become 1.
  if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1 || port < 1 || port > UINT16_MAX) {
    throw std::runtime_error(fmt::format("{}:{} is not an IPv4 address and a port", address, port));
  }
  int error = connect(socket_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0 ? 0 : errno;
  if (error == EINPROGRESS) {
    // Stands if the wait runs out. Otherwise getsockopt replaces it with the attempt's outcome, 0
    // for success, since a writable socket may also be one that failed.
    error = ETIMEDOUT;
    socklen_t size = sizeof error;
    if (WaitFor(POLLOUT, patience)) getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size);
  }
  if (error != 0) throw std::system_error(error, std::generic_category(), address);
}

bool TcpStream::Write(std::string_view bytes, Patience patience) {
  // The patience starts anew with each wait, so a slow peer that keeps taking bytes is not given
  // up.
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, a broken connection would raise SIGPIPE, which by default ends the
    // process.
    const ssize_t written = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written == 0 || !IsTransient(errno) || !WaitFor(POLLOUT, patience)) {
      return false;
    }
  }
  return true;
}

bool TcpStream::WaitUntilReadable(Patience patience) const { return WaitFor(POLLIN, patience); }

bool TcpStream::Read(std::string& bytes) {
  std::array<char, kPackageMaxLength> buffer;
  const ssize_t count = recv(socket_, buffer.data(), buffer.size(), 0);
  if (count > 0) bytes.append(buffer.data(), static_cast<size_t>(count));
  // A count of 0 is the peer's orderly end and gives false; EAGAIN gives true with nothing
  // appended.
  return count > 0 || (count < 0 && IsTransient(errno));
}

void TcpStream::Shutdown() { shutdown(socket_, SHUT_RDWR); }

bool TcpStream::WaitFor(short event, Patience patience) const {
  pollfd watched{.fd = socket_, .events = event};
  int ready = 0;
  do {
    // poll reports errors and hang-ups unasked, so a broken connection counts as ready and the
    // next send or recv reveals it.
    ready = poll(&watched, 1, static_cast<int>(patience.count()));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}
