// The machine that the game runs on. A test can inject what it says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/callback.h"

namespace engine {

enum class Reachability : uint8_t { None, Carrier, LocalNetwork };
enum class Platform : uint8_t { Desktop, Android, IPhone };

struct NetworkInterface {
  std::string name;
  std::string hardwareAddress;
  std::string address;
  bool isIpv6 = false;
};

/// A desktop has no positioning, so only a test changes this.
struct LocationService {
  struct Reading {
    float latitude = 0, longitude = 0;
  };

  bool enabledByUser = false;
  bool started = false;
  bool failed = false;
  std::optional<Reading> fix;

  bool initialising() const { return started && !failed && !fix; }
  std::optional<Reading> Read() const { return started && !failed ? fix : std::nullopt; }
};

/// Main thread only.
class Device {
 public:
  static Reachability reachability();
  /// Nothing goes back to the real state.
  static void SetReachability(std::optional<Reachability> injected);
  /// When `reachability` may next change by itself, as a `Clock::RealTime`; infinity for never.
  static double NextReachabilityCheck();
  /// While the game's server is on this computer, as it is at first, no network is needed to reach it.
  static void SetServerIsLocal(bool isLocal);
  /// Those that are up, without the loopback.
  static std::vector<NetworkInterface> NetworkInterfaces();

  static Platform platform();
  static void SetPlatform(Platform platform);
  static std::string Model();
  static std::string OperatingSystem();
  /// 32 hexadecimal digits, drawn at random and kept in the data folder.
  static const std::string& UniqueId();
  static std::string ApplicationIdentifier() { return "org.pelmora.game"; }

  /// Headless, the clipboard is the engine's own.
  static std::string Clipboard();
  static void SetClipboard(const std::string& text);

  /// Opens a web address in the browser; any other address is refused. `nothingOpened` runs on the main
  /// thread when the address is refused, or when the opener says that no browser took it. Headless, without
  /// an opener of its own, it only takes note.
  static void OpenAddress(const std::string& url, Action nothingOpened);
  /// The program that hands an address to the browser, and the words that go before the address.
  static void SetOpener(std::vector<std::string> command);
  static const std::vector<std::string>& openedAddresses();

  static LocationService& location();
};

}  // namespace engine
