/*
 * Reads a map's JSON text into one bit mask per row, and writes such masks back in the same form.
 * `ParseMap` needs both sides before the cells, because `AddCell` checks each entry against them.
 * The first thing found wrong ends the reading with a `MapError`.
 */
#include "puzzle/rules/level_map.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace puzzle {
namespace {

using Json = nlohmann::json;

// The whole text must be one number, apart from spaces around it: " 7 " gives 7, while "7x", "+7",
// an empty text or a value too big for an int give nothing.
std::optional<int> ParseInt(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  int value = 0;
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (error != std::errc{} || end != last) return std::nullopt;
  return value;
}

const Json& Member(const Json& root, const char* key) {
  const auto found = root.find(key);
  if (found == root.end()) throw MapError(fmt::format("\"{}\" is missing", key));
  return *found;
}

int ReadSide(const Json& root, const char* key) {
  const Json& value = Member(root, key);
  std::optional<int> side;
  if (value.is_string()) side = ParseInt(value.get_ref<const std::string&>());
  // Written out and parsed again, so 5 passes, but 5.5 leaves ".5" unread and is refused.
  if (value.is_number()) side = ParseInt(value.dump());
  if (!side || *side < 1 || *side > kMaxLineLength) {
    throw MapError(fmt::format("\"{}\" must be a whole number from 1 to {}", key, kMaxLineLength));
  }
  return *side;
}

void AddCell(std::string_view entry, LevelMap& map) {
  const size_t comma = entry.find(',');
  const auto row = ParseInt(entry.substr(0, comma));
  // Without the test for `npos`, adding 1 would wrap to 0, and "3" would pass as cell 3,3.
  const auto col = comma == std::string_view::npos ? std::nullopt : ParseInt(entry.substr(comma + 1));
  if (!row || !col) throw MapError(fmt::format("\"{:.20}\" is not a cell such as \"0,2\"", entry));
  if (*row < 0 || *row >= std::ssize(map.rows) || *col < 0 || *col >= map.col) {
    throw MapError(fmt::format("cell {},{} is outside the board", *row, *col));
  }
  Line& line = map.rows[*row];
  if (line & CellAt(*col)) throw MapError(fmt::format("cell {},{} is listed twice", *row, *col));
  line |= CellAt(*col);
}

}  // namespace

LevelMap ParseMap(std::string_view text) {
  // Broken JSON yields a discarded value instead of an exception. That is no object either, so one
  // check covers both.
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) throw MapError("the text is not a JSON object");

  LevelMap map{.col = ReadSide(root, "Col"), .rows = std::vector<Line>(ReadSide(root, "Row"))};
  const Json& data = Member(root, "Data");
  if (!data.is_string()) throw MapError("\"Data\" must be a text");
  const std::string_view cells = data.get_ref<const std::string&>();
  if (cells.empty()) throw MapError("\"Data\" lists no cell");
  // The `<=` lets a trailing bar count: "0,1|" has a second, empty entry at 4, which `AddCell`
  // refuses. After the last entry `start` is one past the size, which ends the loop.
  for (size_t start = 0; start <= cells.size();) {
    const size_t end = std::min(cells.find('|', start), cells.size());
    AddCell(cells.substr(start, end - start), map);
    start = end + 1;
  }
  return map;
}

// Cells come out row by row, whatever order they were read in.
std::string FormatMap(const LevelMap& map) {
  std::vector<std::string> cells;
  for (size_t row = 0; row < map.rows.size(); ++row) {
    for (int col = 0; col < map.col; ++col) {
      if (map.rows[row] & CellAt(col)) cells.push_back(fmt::format("{},{}", row, col));
    }
  }
  return fmt::format(R"({{"Row":{},"Col":{},"Data":"{}"}})", map.rows.size(), map.col, fmt::join(cells, "|"));
}

}  // namespace puzzle
