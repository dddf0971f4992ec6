#include "pack/table.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pack/files.h"
#include "pack/strings.h"

namespace pack {
namespace {

std::optional<std::string> ReadCell(Job& job, const Column& column, const std::string& cell,
                                    const Where& where) {
  if (column.kind == Column::kWord) return cell;
  if (column.kind == Column::kText) {
    if (auto id = job.texts.IdOf(cell)) return id;
    job.mistakes.Add(where, "{}: there is no text {}", column.name, cell);
  } else {
    if (const auto number = ParseInt(cell)) return std::to_string(*number);
    job.mistakes.Add(where, "{}: \"{}\" is not a number", column.name, cell);
  }
  return std::nullopt;
}

std::optional<TableRow> ReadRow(Job& job, std::span<const Column> columns, const SourceLine& line) {
  const std::vector<std::string> cells = Split(line.text, '|');
  if (cells.size() != columns.size()) {
    job.mistakes.Add(line.where, "the row has {} cells, not {}", cells.size(), columns.size());
    return std::nullopt;
  }
  TableRow row{line.where};
  for (size_t i = 0; i < columns.size(); ++i) {
    if (auto cell = ReadCell(job, columns[i], cells[i], line.where)) row.cells[columns[i].name] = *cell;
  }
  if (row.cells.size() != columns.size()) return std::nullopt;
  return row;
}

std::string ToJson(const Table& table, std::span<const Column> columns) {
  auto rows = nlohmann::ordered_json::array();
  for (const TableRow& row : table.rows) {
    nlohmann::ordered_json& object = rows.emplace_back();
    for (const auto& [name, kind] : columns) {
      if (kind == Column::kNumber) {
        object[name] = row.Number(name);
      } else {
        object[name] = row.Word(name);
      }
    }
  }
  return rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const TableRow* Table::Find(std::string_view column, std::string_view cell) const {
  const auto found =
      std::ranges::find_if(rows, [&](const TableRow& row) { return row.Word(column) == cell; });
  return found == rows.end() ? nullptr : &*found;
}

Table PackTable(Job& job, std::string_view name, std::span<const Column> columns) {
  Table table{{job.options.content / "tables" / fmt::format("{}.txt", name)}};
  std::vector<std::string> names;
  for (const Column& column : columns) names.emplace_back(column.name);

  std::vector<SourceLine> lines;
  if (fs::exists(table.where.file)) lines = ReadSourceLines(table.where.file);
  if (!lines.empty()) table.where = lines.front().where;
  if (lines.empty() || Split(lines.front().text, '|') != names) {
    job.mistakes.Add(table.where, "expected the columns {}", fmt::join(names, " | "));
    return table;
  }

  const std::string_view key = columns.front().name;
  for (const SourceLine& line : std::span(lines).subspan(1)) {
    std::optional<TableRow> row = ReadRow(job, columns, line);
    if (!row) continue;
    if (const TableRow* other = table.Find(key, row->Word(key))) {
      job.mistakes.Add(line.where, "{} {} is taken, on line {}", key, row->Word(key), other->where.line);
    } else {
      table.rows.push_back(std::move(*row));
    }
  }
  job.bundles.AddSingle(ConfigBundle(name), ".json", Asset::FromBytes(ToJson(table, columns)), table.where);
  return table;
}

}  // namespace pack
