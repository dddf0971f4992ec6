// The server's SQLite database: its schema, and statements whose values are always bound, never spliced in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace server {

/// For one thread at a time. Every failure throws.
class Database {
 public:
  using Values = std::initializer_list<std::variant<int64_t, std::string_view>>;

  /// NULL reads as 0, or as the empty text.
  class Row {
   public:
    int64_t Long(int column) const { return cells_.at(column).first; }
    int Int(int column) const { return static_cast<int>(Long(column)); }
    bool Bool(int column) const { return Long(column) != 0; }
    const std::string& Text(int column) const { return cells_.at(column).second; }

   private:
    friend Database;
    std::vector<std::pair<int64_t, std::string>> cells_;
  };

  /// Creates the file and its tables if need be. Without `syncCommits` a commit outlives a crash of the
  /// program, but perhaps not one of the machine. A file that is empty, or a folder, is set aside and a new
  /// store begun, and `say` hears where the old one went.
  Database(const std::filesystem::path& file, bool syncCommits,
           const std::function<void(const std::string&)>& say = {});

  std::vector<Row> Query(const std::string& sql, Values values = {});
  /// The first cell of the first row; 0, or the empty text, if there is none.
  int64_t Number(const std::string& sql, Values values = {});
  std::string Text(const std::string& sql, Values values = {});
  /// Says whether any row changed.
  bool Change(const std::string& sql, Values values = {});

  /// Keeps all that `work` changes, or, if it throws, nothing.
  template <class Work>
  void Transact(Work&& work) {
    Run("BEGIN IMMEDIATE");
    try {
      work();
      Run("COMMIT");
    } catch (...) {
      RollBack();
      throw;
    }
  }

 private:
  void Run(const char* script);
  void RollBack();
  void Check(int status) const;

  std::filesystem::path file_;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
};

}  // namespace server
