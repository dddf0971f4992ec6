// One entry of a bundle: bytes at hand, or a costly conversion whose result is kept in a cache.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace pack {

class Asset {
 public:
  /// Works in the empty folder it is given and returns the bytes. Runs on any thread; throws if it fails.
  using Conversion = std::function<std::string(const std::filesystem::path& scratch)>;

  static Asset FromBytes(std::string bytes);

  /// `inputs` must hold all that the result depends on: `convert` runs only for inputs never seen before.
  /// Start it with the conversion's name and a revision ("svg 1"), and raise that when the code changes.
  static Asset Converted(std::string_view inputs, Conversion convert);

  /// Assets with equal keys have equal bytes.
  const std::string& Key() const { return key_; }

  bool NeedsConverting(const std::filesystem::path& cache) const;

  /// Converts first if need be. Several packers may share one cache.
  std::string Bytes(const std::filesystem::path& cache) const;

 private:
  std::string key_;
  std::string bytes_;
  Conversion convert_;
};

}  // namespace pack
