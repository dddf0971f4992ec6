// Secrets that outlast a run: in the desktop's Secret Service where one answers, else in an encrypted file
// that only its owner can read. Each data folder has secrets of its own.
#pragma once

#include <string>

namespace engine {

/// A secret is text. A failure is logged, without the secret. Main thread only.
class ProtectedStore {
 public:
  /// Empty when there is none.
  static std::string Get(const std::string& key);
  static void Set(const std::string& key, const std::string& secret);
  static void Delete(const std::string& key) { Set(key, ""); }
};

}  // namespace engine
