// The local server in a crowd: a player's gate requests, while 1,000 connections say nothing and twenty
// uploads of 30 MiB hold back their last byte. Budgets: 100 ms for a request, 100 MiB resident.
// It starts the pelmora-server beside it, so that what is measured is the server alone.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "protocol/base64.h"
#include "protocol/envelope.pb.h"
#include "protocol/frames.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kIdle = 1000;
constexpr int kSlow = 20;
constexpr size_t kBody = 30 * 1024 * 1024;
constexpr auto kPatience = std::chrono::seconds(30);

/// pelmora-server on a free port and a data folder of its own, for as long as this lives.
class ServerProcess {
 public:
  ServerProcess() {
    int output[2];
    if (pipe2(output, O_CLOEXEC)) throw std::system_error(errno, std::generic_category(), "pipe");
    const std::string program = fs::canonical("/proc/self/exe").parent_path() / "pelmora-server";
    const std::string data = folder_.path();
    id_ = fork();
    if (id_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      dup2(output[1], STDOUT_FILENO);
      execl(program.c_str(), program.c_str(), "--port", "0", "--data-dir", data.c_str(), nullptr);
      _exit(EXIT_FAILURE);
    }
    close(output[1]);
    // "pelmora-server is listening on http://127.0.0.1:PORT, ..."
    std::string said;
    std::array<char, 256> chunk;
    pollfd waiting{.fd = output[0], .events = POLLIN};
    while (said.find(',') == std::string::npos && poll(&waiting, 1, 30'000) > 0) {
      const ssize_t count = read(output[0], chunk.data(), chunk.size());
      if (count <= 0) break;
      said.append(chunk.data(), count);
    }
    close(output[0]);
    const size_t colon = said.rfind(':', said.find(','));
    if (colon == std::string::npos) throw std::runtime_error("pelmora-server did not start: " + said);
    port_ = std::stoi(said.substr(colon + 1));
  }
  ~ServerProcess() {
    kill(id_, SIGTERM);
    waitpid(id_, nullptr, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int Port() const { return port_; }
  /// A line of /proc/PID/status: "VmRSS" and "VmHWM" in MiB, "Threads" as it stands.
  double Status(std::string_view field) const {
    std::ifstream status(fmt::format("/proc/{}/status", id_));
    for (std::string line; std::getline(status, line);) {
      if (!line.starts_with(field) || line[field.size()] != ':') continue;
      const double value = std::stod(line.substr(field.size() + 1));
      return line.ends_with("kB") ? value / 1024 : value;
    }
    throw std::runtime_error("no " + std::string(field) + " in the server's status");
  }

 private:
  TemporaryFolder folder_;
  pid_t id_ = -1;
  int port_ = 0;
};

/// A connection to the server that gives up on a send or a receive after `kPatience`.
int Connect(int port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const timeval patience{.tv_sec = std::chrono::seconds(kPatience).count()};
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  const sockaddr_in address{
      .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address))
    throw std::system_error(errno, std::generic_category(), "connect");
  return socket;
}

bool SendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count <= 0) return false;
    bytes.remove_prefix(count);
  }
  return true;
}

/// A guest's login at the gate, as the game sends it.
std::string GateRequest() {
  protocol::Msg_C2S login;
  login.set_protoid(protocol::REQUEST_LOGIN_C2S);
  login.set_version("1.0.0");
  login.mutable_requestlogin()->set_machinecode("bench-device");
  std::string form = "data=";
  for (const char letter : protocol::EncodeBase64(protocol::BuildPackage(login, false)))
    form += std::isalnum(static_cast<unsigned char>(letter)) ? std::string(1, letter)
                                                             : fmt::format("%{:02X}", letter);
  return fmt::format(
      "POST /gate/app/post7 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
      "application/x-www-form-urlencoded\r\n"
      "Content-Length: {}\r\n\r\n{}",
      form.size(), form);
}

/// The status line of the reply.
std::string Ask(int port, const std::string& request) {
  const int socket = Connect(port);
  std::string reply;
  std::array<char, 16 * 1024> chunk;
  if (SendAll(socket, request)) {
    for (ssize_t count; (count = recv(socket, chunk.data(), chunk.size(), 0)) > 0;)
      reply.append(chunk.data(), count);
  }
  close(socket);
  return reply.substr(0, reply.find('\r'));
}

/// One upload that sends all but the last byte, and keeps the connection open until it is destroyed.
class SlowUpload {
 public:
  SlowUpload(int port, int number) : socket_(Connect(port)) {
    sender_ = std::jthread([this, number] {
      static const std::string kZeros(1024 * 1024, '\0');
      size_t left = kBody - 1;
      bool open = SendAll(socket_, fmt::format("PUT /corvane/bench/upload{} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                               "Content-Length: {}\r\n\r\n",
                                               number, kBody));
      while (open && left > 0) {
        const size_t count = std::min(left, kZeros.size());
        open = SendAll(socket_, std::string_view(kZeros).substr(0, count));
        left -= count;
      }
      sent_ = kBody - 1 - left;
      done_ = true;
    });
  }
  ~SlowUpload() {
    shutdown(socket_, SHUT_RDWR);
    sender_ = {};
    close(socket_);
  }
  SlowUpload(const SlowUpload&) = delete;
  SlowUpload& operator=(const SlowUpload&) = delete;

  bool Done() const { return done_; }
  size_t Sent() const { return sent_; }

 private:
  const int socket_;
  std::atomic<bool> done_ = false;
  std::atomic<size_t> sent_ = 0;
  std::jthread sender_;
};

void RaiseDescriptorLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

void GateInACrowd(benchmark::State& state) {
  RaiseDescriptorLimit();
  const ServerProcess server;
  const std::string request = GateRequest();
  const double before = server.Status("VmRSS");

  std::vector<int> idle;
  for (int i = 0; i < kIdle; ++i) idle.push_back(Connect(server.Port()));
  std::vector<std::unique_ptr<SlowUpload>> uploads;
  for (int i = 0; i < kSlow; ++i) uploads.push_back(std::make_unique<SlowUpload>(server.Port(), i));
  // Until every upload has sent what it will: all but its last byte, or as much as the server took.
  const auto deadline = Clock::now() + kPatience;
  while (!std::ranges::all_of(uploads, &SlowUpload::Done) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  size_t sent = 0;
  for (const auto& upload : uploads) sent += upload->Sent();

  double slowest = 0;
  int answered = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    answered += Ask(server.Port(), request) == "HTTP/1.1 200 OK";
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["slowest_ms"] = slowest;
  state.counters["answered"] = answered;
  state.counters["uploaded_MiB"] = static_cast<double>(sent) / (1024 * 1024);
  state.counters["threads"] = server.Status("Threads");
  state.counters["start_MiB"] = before;
  state.counters["crowd_MiB"] = server.Status("VmRSS");
  state.counters["peak_MiB"] = server.Status("VmHWM");

  uploads.clear();
  for (const int socket : idle) close(socket);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  state.counters["after_MiB"] = server.Status("VmRSS");
}
BENCHMARK(GateInACrowd)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
