// The desktop's Secret Service. Once it fails or is slow to answer, it is left alone for the rest of the run.
#pragma once

#include <optional>
#include <string>

namespace engine {

class Keyring {
 public:
  /// `owner` keeps these entries apart from those of other installations.
  explicit Keyring(std::string owner) : owner_(std::move(owner)) {}

  std::optional<std::string> Read(const std::string& key);
  /// The empty secret removes the entry. False when the service did not take it.
  bool Write(const std::string& key, const std::string& secret);

 private:
  std::string owner_;
  bool answers_ = true;
};

}  // namespace engine
