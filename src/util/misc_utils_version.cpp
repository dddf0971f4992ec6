/*
 * Settles which version, channel and platform the app reports. The version is the newer of a saved
 * one and the app's own, compared as three numbers, so 1.10.0 is above 1.9.0. The channel is read
 * once from a packaged file and then kept in shared state.
 */
#include <nlohmann/json.hpp>

#include "engine/storage/settings_store.h"
#include "protocol/enums.pb.h"
#include "util/constant_utils.h"
#include "util/global_variable_utils.h"
#include "util/misc_utils.h"
#include "util/packaged_files.h"
#include "util/parse.h"

namespace {

using Version = std::array<int, 3>;

struct Channel {
  std::string name;
};

std::optional<Version> ParseVersion(const std::string& name) {
  const std::vector<std::string> parts = Split(name, '.');
  Version version;
  // Parts after the third are ignored; a missing or non-numeric one among the first three voids
  // the whole version.
  for (size_t i = 0; i < version.size(); ++i) {
    const std::optional<int> number = i < parts.size() ? ParseNumber<int>(parts[i]) : std::nullopt;
    if (!number) return std::nullopt;
    version[i] = *number;
  }
  return version;
}

}  // namespace

std::string MiscUtils::GetVersionName() {
  const std::string saved = engine::SettingsStore::GetString(ConstantUtils::VersionKey);
  const std::string app = engine::Engine::Version();
  return ParseVersion(saved) > ParseVersion(app) ? saved : app;  // A malformed version is the least of all.
}

std::string MiscUtils::GetBigVersionName() {
  const std::string name = GetVersionName();
  // 1.4.7 gives 1.4.0. Without a dot, `npos + 1` wraps to 0 and the result is just 0.
  return name.substr(0, name.rfind('.') + 1) + "0";
}

int MiscUtils::CheckVersion(const std::string& version1, const std::string& version2) {
  const std::optional<Version> first = ParseVersion(version1), second = ParseVersion(version2);
  if (!first || !second)
    throw std::invalid_argument(fmt::format("\"{}\" is no version", first ? version2 : version1));
  return (first > second) - (first < second);
}

std::string MiscUtils::GetChannel() {
  std::string& channel = Shared<Channel>().name;
  if (channel.empty()) {
    const auto file =
        PackagedFiles::GetFileByStreaming(engine::Engine::Current().assetsFolder() / ".channel");
    channel = Trim(JsonExtension::TryGetString(JsonExtension::Parse(file.value_or("")), "name"));
    // An empty name means not yet read, so this default also stops the file from being read again.
    if (channel.empty()) channel = "Test";
  }
  return channel;
}

std::string MiscUtils::GetCurrentPlatform() { return FrameworkNecessaryUtils::GetCurrentPlatform(); }
protocol::Platform MiscUtils::GetPlatform() { return protocol::PLATFORM_ANDROID; }
