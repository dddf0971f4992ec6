// The files that the server hands out and takes in: bundles, packages, its notices and uploaded objects.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "server/transport/http.h"

namespace server {

/// Looks at the disk afresh each time, so a file dropped into the content folder is offered at once.
class FileStore {
 public:
  /// Removes the drafts of objects whose writing was cut short.
  FileStore(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir);

  /// The copy in the content folder if there is one, else the packaged one.
  std::filesystem::path Bundle(const std::filesystem::path& name) const;
  /// The text of a file that lies in the content folder itself.
  std::optional<std::string> Notice(std::string_view name) const;

  http::Response Get(const http::Request& request) const;
  http::Response Put(const http::Request& request) const;

 private:
  /// The file behind an address. Nothing for an address that would lead out of its folder.
  std::optional<std::filesystem::path> Resolve(const std::string& address) const;
  /// Why no object can be stored under this key; nothing when one can.
  std::optional<std::string> FaultOfKey(const std::filesystem::path& key) const;

  std::filesystem::path content_;
  std::filesystem::path objects_;
  /// Where objects are written before they are moved into place. What a kill left there is removed at the
  /// start.
  std::filesystem::path drafts_;
  std::filesystem::path packaged_;
};

}  // namespace server
