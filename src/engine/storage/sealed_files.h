// Secrets in a folder, one AES-GCM file each. The random key lies beside them, so the encryption guards
// against a stray copy or search; against other users it is the files' permissions that do.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SealedFiles {
 public:
  explicit SealedFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// Nothing when there is none, or when it is damaged, which is logged.
  std::optional<std::string> Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& secret) const;
  void Remove(const std::string& name) const;

 private:
  std::filesystem::path FileOf(const std::string& name) const;
  std::optional<std::string> ReadKey() const;

  std::filesystem::path folder_;
};

}  // namespace engine
