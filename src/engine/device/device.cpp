#include "engine/device/device.h"

#include <cmath>
#include <fstream>

#include <SDL.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/utsname.h>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/secure_random.h"
#include "engine/storage/files.h"
#include "engine/storage/sealed_files.h"

namespace engine {
namespace {

constexpr double kNetworkCheckSeconds = 1;
constexpr size_t kIdDigits = 32;

struct DeviceState {
  std::optional<Reachability> injected;
  bool serverIsLocal = true;
  bool connected = false;
  double nextNetworkCheck = 0;
  Platform platform = Platform::Desktop;
  std::string uniqueId;
  std::string clipboard;
  std::vector<std::string> openedAddresses;
  LocationService location;
};

DeviceState& State() { return Shared<DeviceState>(); }

bool HasSystemClipboard() { return !Engine::Current().headless() && SDL_WasInit(SDL_INIT_VIDEO); }

std::string FirstLine(const std::string& file) {
  std::string line;
  std::getline(std::ifstream(file), line);
  return line;
}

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
    if (plain != id) {
      if (IsId(copy)) LogWarning(fmt::format("{} was damaged, and is restored from its copy", file.string()));
      WriteFile(file, id, FileAccess::OwnerOnly);
    }
    if (copy != id) sealed.Write("device-id", id);
  } catch (const std::exception& error) {
    LogWarning(fmt::format("the device id cannot be saved: {}", error.what()));
  }
  return id;
}

}  // namespace

Reachability Device::reachability() {
  DeviceState& state = State();
  if (state.injected) return *state.injected;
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
    if (!one->ifa_addr || !(one->ifa_flags & IFF_RUNNING) || (one->ifa_flags & IFF_LOOPBACK)) continue;
    const bool isIpv6 = one->ifa_addr->sa_family == AF_INET6;
    if (!isIpv6 && one->ifa_addr->sa_family != AF_INET) continue;
    char address[NI_MAXHOST];
    const socklen_t size = isIpv6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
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
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

void Device::SetClipboard(const std::string& text) {
  State().clipboard = text;
  if (HasSystemClipboard()) SDL_SetClipboardText(text.c_str());
}

bool Device::OpenAddress(const std::string& url) {
  // Addresses come from servers too, and the desktop would as gladly open a file or start a program.
  const bool opened = (url.starts_with("http://") || url.starts_with("https://")) &&
                      (Engine::Current().headless() || SDL_OpenURL(url.c_str()) == 0);
  if (opened) {
    State().openedAddresses.push_back(url);
  } else {
    LogWarning("cannot open " + url);
  }
  return opened;
}

const std::vector<std::string>& Device::openedAddresses() { return State().openedAddresses; }
LocationService& Device::location() { return State().location; }

}  // namespace engine
