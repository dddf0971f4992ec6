// One TCP connection over IPv4. Nothing here waits without a limit, and any thread may cut a wait short.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

class TcpStream {
 public:
  using Patience = std::chrono::milliseconds;

  TcpStream();
  ~TcpStream();
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  /// `address` is numeric. Throws `std::runtime_error`, which says why it failed.
  void Connect(const std::string& address, int port, Patience patience);
  /// All of `bytes`, in as many writes as that takes. False when the connection broke or stood still.
  bool Write(std::string_view bytes, Patience patience);
  /// True once `Read` has something to say: bytes, or that the connection has ended.
  bool WaitUntilReadable(Patience patience) const;
  /// Appends what has arrived, without waiting. False when the connection has ended.
  bool Read(std::string& bytes);
  /// Ends the connection and every wait on it.
  void Shutdown();

 private:
  bool WaitFor(short event, Patience patience) const;

  int socket_;
};
