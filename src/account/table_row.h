// Strict reading of a configuration table: whatever is wrong is reported with its table and row.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TableRow {
 public:
  /// Calls `read` for each row of the table whose text is `json`.
  static void ForEach(const std::string& table, const std::optional<std::string>& json,
                      const std::function<void(const TableRow&)>& read);

  /// The key must be there, but its value may be null.
  bool IsNull(const char* key) const;
  /// A JSON number gives its digits.
  std::string Text(const char* key) const;
  std::string Translated(const char* key) const;
  /// The text cut at every separator, empty pieces included.
  std::vector<std::string> List(const char* key, char separator) const;
  /// A JSON number, or a text that holds one.
  int Int(const char* key) const;
  template <class Enum>
  Enum As(const char* key) const {
    return static_cast<Enum>(Int(key));
  }

  /// For the tables whose keys are optional.
  const nlohmann::ordered_json& json() const { return row_; }

  /// Adds a record under an id that must be new.
  template <class Map>
  static void Add(Map& map, const typename Map::key_type& id, typename Map::mapped_type record) {
    if (!map.emplace(id, std::move(record)).second) throw TableError("its id is already taken");
  }

 private:
  explicit TableRow(const nlohmann::ordered_json& row) : row_(row) {}

  const nlohmann::ordered_json& row_;
};
