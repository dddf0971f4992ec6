// A table of content/tables/: a line of column names, then a row a line, with cells between bars.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pack/packer.h"

namespace pack {

struct Column {
  enum Kind {
    kNumber,
    kNumberAsText,  ///< The game reads it as text, the server as a number.
    kWord,
    kText,  ///< Written as text::kName, packed as the text's id.
  };
  std::string_view name;
  Kind kind = kNumber;
};

/// Its cells are of their columns' kinds.
struct TableRow {
  Where where;
  std::map<std::string_view, std::string> cells;

  const std::string& Word(std::string_view column) const { return cells.at(column); }
  int Number(std::string_view column) const { return std::stoi(Word(column)); }
};

struct Table {
  Where where;
  std::vector<TableRow> rows;  ///< Without those that had a mistake.

  /// The first row with that cell, or null.
  const TableRow* Find(std::string_view column, std::string_view cell) const;
};

/// Reads the table and adds its bundle. The first column is the key, and must be unique.
Table PackTable(Job& job, std::string_view name, std::span<const Column> columns);

}  // namespace pack
