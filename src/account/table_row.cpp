/*
 * Turns a table's JSON into rows and typed fields, and reports what is wrong with it as a
 * `TableError`. The field readers build on one another: `Int`, `List` and `Translated` go through
 * `Text`, which relies on `IsNull` to find the key.
 */
#include "account/table_row.h"

#include <nlohmann/json.hpp>

#include "framework/multilingual_manager.h"
#include "util/json_extension.h"
#include "util/parse.h"

void TableRow::ForEach(const std::string& table, const std::optional<std::string>& json,
                       const std::function<void(const TableRow&)>& read) {
  if (!json) throw TableError(fmt::format("{}: the table is missing", table));
  const Json rows = JsonExtension::Parse(*json);
  if (!rows.is_array()) throw TableError(fmt::format("{}: the table is not a JSON array", table));

  for (size_t i = 0; i < rows.size(); ++i) {
    try {
      if (!rows[i].is_object()) throw TableError("it is not an object");
      read(TableRow(rows[i]));
    } catch (const TableError& error) {
      // Adds the place to the field's message, counting rows from 1: at `i` = 2 a lacking "id"
      // reads `shop, row 3: "id" is missing`. Reading stops there, though earlier rows have
      // already reached `read`.
      throw TableError(fmt::format("{}, row {}: {}", table, i + 1, error.what()));
    }
  }
}

// A null is an answer, but an absent key throws, so even an optional column must be present.
bool TableRow::IsNull(const char* key) const {
  const auto value = row_.find(key);
  if (value == row_.end()) throw TableError(fmt::format("\"{}\" is missing", key));
  return value->is_null();
}

std::string TableRow::Text(const char* key) const {
  if (IsNull(key)) throw TableError(fmt::format("\"{}\" is null", key));
  return JsonExtension::TextOf(row_[key]);
}

std::string TableRow::Translated(const char* key) const {
  return MultilingualManager::GetTextDescribeFromId(Text(key));
}

std::vector<std::string> TableRow::List(const char* key, char separator) const {
  const std::string text = Text(key);
  const auto pieces = Split(text, separator);
  return {pieces.begin(), pieces.end()};
}

int TableRow::Int(const char* key) const {
  const std::optional<int> number = ParseNumber<int>(Text(key));
  if (!number) throw TableError(fmt::format("\"{}\" is not a whole number", key));
  return *number;
}
