/*
 * Serves the members that a desktop can answer for itself: packaged files, the clipboard and the
 * device id. `ServeDesktopTools` registers the handlers, and `DesktopHost` later runs them with a
 * `HostCall` whose arguments they read by position. A request that cannot be met, such as a
 * packaged file that cannot be read, ends in a `HostError`.
 */
#include "platform/desktop/desktop_tools.h"

#include "engine/device/device.h"
#include "engine/engine.h"
#include "engine/storage/files.h"
#include "platform/desktop/desktop_host.h"
#include "util/host_classes.h"

namespace {

namespace fs = std::filesystem;
using engine::Device, engine::HostCall, engine::HostObject, engine::HostValue;

/// The file that the first argument names, if it is one of the app's assets.
std::optional<fs::path> PackagedFile(const HostCall& call) {
  const fs::path& assets = engine::Engine::Current().assetsFolder();
  // An absolute argument would replace the assets folder in this join, and ".." could climb out of
  // it, hence the `IsInsideFolder` test on the result.
  fs::path file = assets / call.Arg<std::string>(0);
  // Given an error code, `is_regular_file` answers false on a failure where it would otherwise
  // throw.
  std::error_code ignored;
  if (!fs::is_regular_file(file, ignored) || !engine::IsInsideFolder(file, assets)) return std::nullopt;
  return file;
}

HostValue FileExist(const HostCall& call) { return PackagedFile(call).has_value(); }

HostValue GetTextFile(const HostCall& call) {
  const std::optional<fs::path> file = PackagedFile(call);
  std::optional<std::string> text = file ? engine::ReadFile(*file) : std::nullopt;
  if (!text) throw engine::HostError("there is no packaged file " + call.Arg<std::string>(0));
  return *std::move(text);
}

HostValue CopyTextToClipboard(const HostCall& call) {
  Device::SetClipboard(call.Arg<std::string>(0));
  return {};
}

HostValue InstallApk(const HostCall&) { throw engine::HostError("a desktop cannot install a package"); }

HostValue DeviceId(const HostCall&) { return Device::UniqueId(); }

}  // namespace

void ServeDesktopTools(DesktopHost& host) {
  host.ServeValue(host_class::kPlayer, "currentActivity", HostObject{host_class::kActivity});
  host.ServeValue(host_class::kActivity, "getSystemService");  // No telephony, nor any other.
  host.ServeValue(host_class::kActivity, "getContentResolver", HostObject{"android.content.ContentResolver"});
  // The setting's name is not looked at: any `getString` gets the device id, the same one that
  // `getOaid` gives below.
  host.Serve(host_class::kSecureSettings, "getString", DeviceId);

  const std::string tool = host_class::Tool();
  host.Serve(tool, "FileExist", FileExist);
  host.Serve(tool, "GetTextFile", GetTextFile);
  host.Serve(tool, "CopyTextToClipboard", CopyTextToClipboard);
  host.Serve(tool, "InstallApk", InstallApk);
  host.Serve(tool, "getOaid", DeviceId);
  host.ServeValue(tool, "GetModelMac", "");  // Withheld, as a phone withholds it.
}
