/*
 * Reads a source into a Sheet of fields and grids. ReadSheet splits the lines at their first colon
 * and hands each `map:` line, with the rows up to the next line that has a colon, to AddGrid.
 * Malformed lines and grids are reported and left out, and reading goes on.
 */
#include "pack/levels/sheet.h"

#include <algorithm>
#include <cctype>

#include "pack/strings.h"

namespace pack {
namespace {

constexpr int kSmallestSide = 5;
constexpr int kLargestSide = 15;

// The unsigned parameter matters: std::isalpha is undefined for negative values, which a plain
// char can hold.
bool IsCell(unsigned char c) { return c == '.' || std::isalpha(c); }

/// `lines` are a `map:` line and the rows below it.
void AddGrid(Sheet& sheet, std::span<const SourceLine> lines, Mistakes& mistakes) {
  const auto rows = lines.subspan(1);
  Grid grid{lines.front().where};
  if (rows.size() < kSmallestSide || rows.size() > kLargestSide) {
    return mistakes.Add(grid.where, "a map has {} to {} rows, not {}", kSmallestSide, kLargestSide,
                        rows.size());
  }
  for (const SourceLine& row : rows) {
    // The number of rows sets the width: 8 rows need 8 characters each. One bad row drops the
    // whole grid.
    if (row.text.size() != rows.size() || !std::ranges::all_of(row.text, IsCell)) {
      return mistakes.Add(row.where, "a map is square: expected {} letters or dots", rows.size());
    }
    grid.rows.push_back(row.text);
  }
  sheet.grids.push_back(std::move(grid));
}

}  // namespace

puzzle::LevelMap Grid::ToMap() const {
  puzzle::LevelMap map{.col = Side()};
  for (const std::string& row : rows) {
    puzzle::Line& line = map.rows.emplace_back();
    for (int col = 0; col < Side(); ++col) {
      // Only capitals set a bit, so "aBc" fills column 1 alone.
      if (std::isupper(row[col])) line |= puzzle::CellAt(col);
    }
  }
  return map;
}

SourceLine Sheet::Field(std::string_view key) const {
  const auto found = fields.find(key);
  return found == fields.end() ? SourceLine{where} : found->second;
}

// Looks only at fields that are present; a missing one is not reported here.
void Sheet::AllowOnly(std::initializer_list<std::string_view> keys, Mistakes& mistakes) const {
  for (const auto& [key, value] : fields) {
    if (std::ranges::count(keys, key) == 0) mistakes.Add(value.where, "\"{}\" has no meaning here", key);
  }
}

Sheet ReadSheet(const fs::path& file, Mistakes& mistakes) {
  const auto hasKey = [](const SourceLine& line) { return line.text.find(':') != std::string::npos; };
  const std::vector<SourceLine> lines = ReadSourceLines(file);
  Sheet sheet{{file}};
  for (auto next = lines.begin(); next != lines.end();) {
    const auto line = next++;
    const std::string_view text = line->text;
    // Without a colon, find gives npos and the key is the whole line, which the next test turns
    // away.
    const std::string_view key = text.substr(0, text.find(':'));
    if (!hasKey(*line)) {
      mistakes.Add(line->where, "expected: key: value");
    } else if (key == "map") {
      // Moves `next` past the rows, so that the loop does not take them for fields.
      next = std::find_if(next, lines.end(), hasKey);
      AddGrid(sheet, {line, next}, mistakes);
    } else {
      // Only the first colon splits, so "illustration: emoji:cat" keeps "emoji:cat" as its value.
      const SourceLine value{line->where, std::string(Trim(text.substr(key.size() + 1)))};
      // A repeated key keeps its first value, as emplace does not overwrite.
      if (!sheet.fields.emplace(key, value).second) mistakes.Add(line->where, "\"{}\" is given twice", key);
    }
  }
  return sheet;
}

}  // namespace pack
