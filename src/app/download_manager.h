// Fetches bundles and packages from the content server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class DownloadManager {
 public:
  /// One file to fetch.
  struct BundleInfo {
    bool operator==(const BundleInfo& other) const { return Url == other.Url; }

    std::string Url;
    std::filesystem::path Path;
    int64_t Length = 0;
    std::string Md5;  ///< In lower-case hexadecimal; empty for a package.
  };
};
