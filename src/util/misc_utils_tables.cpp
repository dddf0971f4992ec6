/*
 * Picks the rows of a JSON table whose column, read as text, equals a value, with one scan behind
 * both the overload for a column's position and the one for its key.
 */
#include <nlohmann/json.hpp>

#include "util/log_utils.h"
#include "util/misc_utils.h"

namespace {

template <class Column>
Json MatchRows(const Json& table, const std::string& value, const Column& column, bool isMultiple) {
  // Stays null, not an empty array, when no row matches.
  Json matches;
  for (const Json& row : table) {
    if (JsonExtension::TextOf(row.at(column)) != value) continue;
    if (!isMultiple) return row;
    matches.push_back(row);
  }
  return matches;
}

}  // namespace

Json MiscUtils::MathJsonByIndex(const Json& table, const std::string& value, int columnIndex,
                                bool isMultiple) {
  return MatchRows(table, value, static_cast<size_t>(columnIndex), isMultiple);
}

Json MiscUtils::MathJsonByIndex(const Json& table, const std::string& value, const std::string& key,
                                bool isMultiple) {
  if (table.empty()) LogUtils::Log("传入的表是空的");
  return MatchRows(table, value, key, isMultiple);
}
