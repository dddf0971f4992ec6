// "Bundle.txt": the bundles that make up one version of the resources, and how the local ones differ.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/download_manager.h"

struct Manifest {
  /// The most bytes of one that is fetched: 100,000 files take some 10 MB.
  static constexpr size_t kMostBytes = 64 << 20;

  struct Entry {
    std::string file;  ///< Below the bundle folder.
    std::string md5;
    int32_t fileLength = 0;
  };

  /// Nothing unless every entry is sound. Those whose name would lead out of the folder are left out.
  static std::optional<Manifest> Parse(std::string_view text);
  /// The one that came with the app; empty when it cannot be read.
  static Manifest Packaged();

  /// What must be fetched from `bundleUrl`, being neither packaged nor downloaded as it is listed here. A
  /// download that would hide a current packaged bundle is deleted. A packaged bundle that was found damaged
  /// (`BundleManager::DamagedBundles`) or is missing is fetched all the same, until a sound copy is
  /// downloaded; and so is a download that was found damaged in this run, though its digest is right.
  std::vector<DownloadManager::BundleInfo> FindDownloads(const Manifest& packaged,
                                                         const std::string& bundleUrl) const;
  /// Deletes the downloads that it does not list, and the folders that this leaves empty. Throws
  /// `std::filesystem::filesystem_error`.
  void DeleteUnlistedDownloads() const;

  /// Empty for a bundle that it does not list.
  std::string DigestOf(const std::string& bundlePath) const;
  std::set<std::string> Files() const;

  std::string version;
  std::vector<Entry> files;
};

/// Three whole numbers joined by dots, and nothing else.
bool IsVersion(std::string_view text);
