// What the server program keeps after large requests, as its users would measure it. The sanitizers'
// allocator keeps and gives back memory in its own way, so the program is built without them for this.
#include <csignal>
#include <fstream>
#include <regex>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/server_test.h"
#include "support/temporary_folder.h"

namespace server {
namespace {

namespace fs = std::filesystem;

/// `pelmora-server-plain` on a free port, for as long as this lives.
class ServerProgram {
 public:
  explicit ServerProgram(const fs::path& dataDir) {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "pelmora-server-plain";
    int output[2];
    if (pipe(output) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    id_ = fork();
    if (id_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (id_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      dup2(output[1], STDOUT_FILENO);
      execl(program.c_str(), program.c_str(), "--data-dir", dataDir.c_str(), "--port", "0", nullptr);
      _exit(EXIT_FAILURE);
    }
    close(output[1]);
    std::string line;
    for (char letter = 0; read(output[0], &letter, 1) == 1 && letter != '\n';) line += letter;
    close(output[0]);
    std::smatch port;
    if (!std::regex_search(line, port, std::regex("127\\.0\\.0\\.1:(\\d+)")))
      throw std::runtime_error("the server did not start: " + line);
    port_ = std::stoi(port[1]);
  }
  ~ServerProgram() {
    kill(id_, SIGTERM);
    waitpid(id_, nullptr, 0);
  }

  int Port() const { return port_; }
  /// Resident, from /proc.
  size_t Mebibytes() const {
    std::ifstream status(fmt::format("/proc/{}/status", id_));
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) / 1024;
    }
    throw std::runtime_error("no VmRSS in /proc");
  }

 private:
  pid_t id_ = 0;
  int port_ = 0;
};

TEST(ServerMemory, LargeRequestsLeaveNothingBehind) {
  const TemporaryFolder folder;
  const ServerProgram program(folder.path());
  // Just within the bound of a request.
  constexpr size_t kBody = 31 << 20;
  const auto send = [&](const std::string& target, const std::string& body) {
    SocketClient client(program.Port());
    client.Send(
        fmt::format("{} HTTP/1.1\r\nHost: here\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    "Content-Length: {}\r\n\r\n",
                    target, body.size()));
    client.Send(body);
    return client.ReceiveToEnd().value_or("(no end)");
  };
  const std::string form = "data=" + std::string(kBody - 5, 'A');
  const struct {
    const char* target;
    const std::string& body;
    int times;
  } requests[] = {{"POST /gate/app/post1", form, 16},
                  {"POST /status/server/status", form, 2},
                  {"PUT /corvane/upload", form, 2}};
  for (const auto& [target, body, times] : requests) {
    for (int time = 0; time < times; ++time) {
      EXPECT_THAT(send(target, body), testing::StartsWith("HTTP/1.1 ")) << target;
    }
    EXPECT_LE(program.Mebibytes(), 150) << "after " << times << " of " << target;
  }
}

}  // namespace
}  // namespace server
