// A web server on a free loopback port, whose routes a test writes itself.
#pragma once

#include <string>
#include <thread>

#include <httplib.h>

class WebStub : public httplib::Server {
 public:
  /// Another loopback address, such as 127.0.0.2, stands for another computer.
  explicit WebStub(std::string host = "127.0.0.1") : host_(std::move(host)) {}
  ~WebStub() override { stop(); }

  /// Starts it if need be, so add the routes first.
  std::string url(const std::string& path) {
    if (!thread_.joinable()) {
      set_keep_alive_max_count(1);  // An idle connection would hold up the end of the test.
      port_ = bind_to_any_port(host_);
      thread_ = std::jthread([this] { listen_after_bind(); });
      while (!is_running()) std::this_thread::yield();
    }
    return "http://" + host_ + ":" + std::to_string(port_) + path;
  }

 private:
  std::string host_;
  int port_ = 0;
  std::jthread thread_;
};
