// The SQLite file behind the settings store.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

/// Every operation throws `Error` when it fails.
class SettingsFile {
 public:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value>;

  struct Error : std::runtime_error {
    Error(const std::string& message, bool isDamaged) : runtime_error(message), damaged(isDamaged) {}
    bool damaged;  ///< The content is at fault, not the disk or another process.
  };

  explicit SettingsFile(const std::filesystem::path& file);

  Values ReadAll();
  /// One transaction. A key that `values` lacks is deleted.
  void Write(const std::set<std::string>& keys, const Values& values);

 private:
  class Statement;
  void Check(int code) const;
  void Run(const char* sql);

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_;
};

}  // namespace engine
