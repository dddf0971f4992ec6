/*
 * Reads files inside the app's package by calling a static tool class on the host. A failed text
 * read is logged and becomes an empty optional, while a failed existence check lets its exception
 * through.
 */
#include "util/packaged_files.h"

#include "engine/device/host_bridge.h"
#include "engine/engine.h"
#include "util/host_classes.h"
#include "util/log_utils.h"
#include "util/parse.h"

namespace {

/// The host knows a file inside the app's package by its path below the assets.
std::string WithoutPackagePrefix(const std::string& path) {
  const std::string package = engine::Engine::Current().assetsFolder().parent_path();
  // A path without the prefix passes unchanged.
  return ReplaceAll(path, "jar:file://" + package + "!/assets/", "");
}

}  // namespace

bool PackagedFiles::FileExistByStreaming(const std::string& path) {
  return engine::HostClass(host_class::Tool()).CallStatic<bool>("FileExist", WithoutPackagePrefix(path));
}

std::optional<std::string> PackagedFiles::GetFileByStreaming(const std::string& path) {
  try {
    return engine::HostClass(host_class::Tool())
        .CallStatic<std::string>("GetTextFile", WithoutPackagePrefix(path));
  } catch (const std::exception&) {
    LogUtils::Log("文件读取失败！path：" + path);
    return std::nullopt;
  }
}
