/*
 * Answers questions about the machine from sources such as sysfs, uname and getifaddrs, and keeps
 * what must last between calls in one DeviceState. That state has no lock, so it belongs to the
 * main thread. Opening an address starts a watcher thread that touches none of it: the watcher
 * works on its own copies, posts a failure to the main thread, and raises an atomic flag by which
 * a later opening clears it away. The device id is loaded or drawn at its first use, then served
 * from memory.
 */
#include "engine/device/device.h"

#include <cmath>
#include <fstream>
#include <list>
#include <thread>

#include <SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/secure_random.h"
#include "engine/storage/files.h"
#include "engine/storage/sealed_files.h"

namespace engine {
namespace {

constexpr double kNetworkCheckSeconds = 1;
// A GUID's 36 characters less its four hyphens.
constexpr size_t kIdDigits = 32;

/// An opener that is still at work after this long has shown something, a browser that it waits for.
constexpr auto kOpenerPatience = std::chrono::seconds(10);

/// True as well when the opener is still at work at the end of the wait, or the wait is called off.
bool OpenerSucceeds(const std::vector<std::string>& command, const std::stop_token& stop) {
  // posix_spawnp wants an array of mutable pointers that ends in null. These point into `command`,
  // so it must stay unchanged until the spawn.
  std::vector<char*> words;
  for (const std::string& word : command) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // The child gets /dev/null for input, output and errors, so its chatter stays out of the game's
  // own.
  for (const int stream : {0, 1, 2}) posix_spawn_file_actions_addopen(&quiet, stream, "/dev/null", O_RDWR, 0);
  pid_t child = 0;
  // No shell reads the words, so an address with & or ; in it stays one argument.
  const int spawned = posix_spawnp(&child, words[0], &quiet, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return false;
  const auto end = std::chrono::steady_clock::now() + kOpenerPatience;
  // Polling, rather than a blocking waitpid, lets a stop request end the wait within about 20 ms.
  while (!stop.stop_requested() && std::chrono::steady_clock::now() < end) {
    int status = 0;
    // An opener that was killed by a signal counts as failed, just as one with a nonzero exit code
    // does.
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

/// Hands an address to the opener, and tells the main thread if the opener fails: that it starts says
/// nothing, since it starts whether or not a browser is there to take the address.
struct Opening {
  Opening(std::vector<std::string> command, Action nothingOpened)
      : watcher([done = done, command = std::move(command),
                 failed = std::move(nothingOpened)](const std::stop_token& stop) {
          // A wait that is called off returns true, so the second test matters when the opener
          // fails just as the stop is requested: nothing is posted then.
          if (!OpenerSucceeds(command, stop) && !stop.stop_requested()) {
            LogWarning("nothing opened " + command.back());
            MainThread::Post(failed);
          }
          *done = true;
        }) {}

  // Declared before `watcher`, because the thread's lambda copies this pointer while `watcher` is
  // being built.
  std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  std::jthread watcher;
};

struct DeviceState {
  std::optional<Reachability> injected;
  bool serverIsLocal = true;
  bool connected = false;
  double nextNetworkCheck = 0;
  Platform platform = Platform::Desktop;
  std::string uniqueId;
  std::string clipboard;
  std::vector<std::string> openedAddresses;
  std::vector<std::string> opener;
  std::list<Opening> openings;
  LocationService location;
};

DeviceState& State() { return Shared<DeviceState>(); }

// SDL's clipboard belongs to its video subsystem; without that, the text in DeviceState stands in.
bool HasSystemClipboard() { return !Engine::Current().headless() && SDL_WasInit(SDL_INIT_VIDEO); }

std::string FirstLine(const std::string& file) {
  std::string line;
  std::getline(std::ifstream(file), line);
  return line;
}

// Uppercase digits, hyphens or a trailing newline, which makes 33 characters, all fail.
bool IsId(const std::optional<std::string>& id) {
  return id && id->size() == kIdDigits && id->find_first_not_of("0123456789abcdef") == std::string::npos;
}

/// It is all that a guest signs in with, so a second copy lies sealed beside the protected secrets. Those
/// in the desktop's keyring are found by the id, so it cannot be kept there.
std::string LoadOrDrawId() {
  const std::filesystem::path file = Engine::Current().dataFolder() / "device-id";
  const SealedFiles sealed(Engine::Current().dataFolder() / "protected");
  const std::optional<std::string> plain = ReadFile(file), copy = sealed.Read("device-id");

  std::string id;
  // The sealed copy wins even over a valid plain file, so a plain id changed to another
  // well-formed one is put back.
  if (IsId(copy)) {
    id = *copy;
  } else if (IsId(plain)) {
    id = *plain;
  } else {
    id = NewGuid();
    std::erase(id, '-');
    if (plain || copy) LogWarning("the device id was damaged, and a new one replaces it");
  }
  try {
    // An absent optional differs from any string, so a missing file is written too; when both
    // places hold the id, nothing is written.
    if (plain != id) {
      if (IsId(copy)) LogWarning(fmt::format("{} was damaged, and is restored from its copy", file.string()));
      WriteFile(file, id, FileAccess::OwnerOnly);
    }
    if (copy != id) sealed.Write("device-id", id);
  } catch (const std::exception& error) {
    // A failed save is only logged: the id still serves this run.
    LogWarning(fmt::format("the device id cannot be saved: {}", error.what()));
  }
  return id;
}

}  // namespace

Reachability Device::reachability() {
  DeviceState& state = State();
  if (state.injected) return *state.injected;
  // A check at 10.0 seconds answers every call before 11.0, so asking in each frame stays cheap.
  if (!state.serverIsLocal && Clock::RealTime() >= state.nextNetworkCheck) {
    state.connected = !NetworkInterfaces().empty();
    state.nextNetworkCheck = Clock::RealTime() + kNetworkCheckSeconds;
  }
  return state.serverIsLocal || state.connected ? Reachability::LocalNetwork : Reachability::None;
}

double Device::NextReachabilityCheck() {
  const DeviceState& state = State();
  return state.injected || state.serverIsLocal ? INFINITY : state.nextNetworkCheck;
}

void Device::SetReachability(std::optional<Reachability> injected) { State().injected = injected; }
void Device::SetServerIsLocal(bool isLocal) { State().serverIsLocal = isLocal; }

std::vector<NetworkInterface> Device::NetworkInterfaces() {
  std::vector<NetworkInterface> found;
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return found;
  for (const ifaddrs* one = first; one; one = one->ifa_next) {
    // The address is null for an interface that has none, so it is tested before its family is
    // read.
    if (!one->ifa_addr || !(one->ifa_flags & IFF_RUNNING) || (one->ifa_flags & IFF_LOOPBACK)) continue;
    const bool isIpv6 = one->ifa_addr->sa_family == AF_INET6;
    if (!isIpv6 && one->ifa_addr->sa_family != AF_INET) continue;
    char address[NI_MAXHOST];
    const socklen_t size = isIpv6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    // NI_NUMERICHOST formats the address without a name lookup, which could block. An interface
    // with both an IPv4 and an IPv6 address gives two entries.
    if (getnameinfo(one->ifa_addr, size, address, sizeof address, nullptr, 0, NI_NUMERICHOST) == 0) {
      found.push_back({one->ifa_name, FirstLine(fmt::format("/sys/class/net/{}/address", one->ifa_name)),
                       address, isIpv6});
    }
  }
  freeifaddrs(first);
  return found;
}

Platform Device::platform() { return State().platform; }
void Device::SetPlatform(Platform platform) { State().platform = platform; }

std::string Device::Model() {
  const std::string model = FirstLine("/sys/class/dmi/id/product_name");
  return model.empty() ? "PC" : model;
}

std::string Device::OperatingSystem() {
  utsname system{};
  uname(&system);
  return fmt::format("{} {} {}", system.sysname, system.release, system.machine);
}

const std::string& Device::UniqueId() {
  std::string& id = State().uniqueId;
  if (id.empty()) id = LoadOrDrawId();
  return id;
}

std::string Device::Clipboard() {
  if (!HasSystemClipboard()) return State().clipboard;
  // SDL allocates the text for the caller, who must release it with SDL_free.
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

void Device::SetClipboard(const std::string& text) {
  State().clipboard = text;
  if (HasSystemClipboard()) SDL_SetClipboardText(text.c_str());
}

void Device::OpenAddress(const std::string& url, Action nothingOpened) {
  DeviceState& state = State();
  // Addresses come from servers too, and the desktop would as gladly open a file or start a program.
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    LogWarning("cannot open " + url);
    // Runs inside this call, whereas an opener's failure arrives later through the main thread's
    // posted actions.
    return nothingOpened();
  }
  state.openedAddresses.push_back(url);
  if (state.opener.empty() && Engine::Current().headless()) return;
  std::vector<std::string> command =
      state.opener.empty() ? std::vector<std::string>{"xdg-open"} : state.opener;
  command.push_back(url);
  // Erasing an opening joins its thread, so only those that have raised their flag go, and the
  // join hardly waits.
  std::erase_if(state.openings, [](const Opening& opening) { return opening.done->load(); });
  state.openings.emplace_back(std::move(command), std::move(nothingOpened));
}

void Device::SetOpener(std::vector<std::string> command) { State().opener = std::move(command); }

const std::vector<std::string>& Device::openedAddresses() { return State().openedAddresses; }
LocationService& Device::location() { return State().location; }

}  // namespace engine
