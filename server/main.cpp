// pelmora-server: runs the local server until it is interrupted.
#include <csignal>
#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <malloc.h>
#include <sys/resource.h>

#include "server/local_server.h"

namespace {

constexpr int kDefaultPort = 37111;

std::filesystem::path DefaultDataDir() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data) return std::filesystem::path(data) / "pelmora-server";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : ".") / ".local/share/pelmora-server";
}

void Print(const std::string& line) {
  std::puts(line.c_str());
  std::fflush(stdout);
}

/// The HTTP port keeps more connections open than the usual soft limit of descriptors allows.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

void Run(const server::Options& options) {
  // Blocked before any thread starts, so that the signals reach only the wait below.
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  RaiseDescriptorLimit();
  server::LocalServer server(options);
  server.CheckTables();
  Print(fmt::format("pelmora-server is listening on {}, with its data in {}", server.Url(),
                    options.dataDir.string()));
  int received = 0;
  sigwait(&signals, &received);
}

}  // namespace

int main(int argc, char** argv) try {
  // A request's body may be 32 MiB, and each worker would keep such buffers in an arena of its own, once the
  // allocator had raised its threshold for a mapping of their own past them. Mapped, they go back when freed.
  constexpr int kOwnMappingFrom = 256 << 10;
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);

  server::Options options{
      .dataDir = DefaultDataDir(), .port = kDefaultPort, .longLived = true, .console = Print};
  CLI::App app("The local game, status, content and storage server of Pelmora. It listens on loopback only.");
  app.add_option("--data-dir", options.dataDir, "Where accounts, uploads and newer content are kept")
      ->type_name("DIR")
      ->capture_default_str();
  app.add_option("--port", options.port, "The HTTP port; 0 takes any free one")
      ->check(CLI::Range(0, UINT16_MAX))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  Run(options);
  return EXIT_SUCCESS;
} catch (const std::exception& error) {
  fmt::print(stderr, "pelmora-server: {}\n", error.what());
  return EXIT_FAILURE;
}
