// content/text/<area>.txt has a row a line: `kName | id | 中文 | English`.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pack/files.h"
#include "pack/steps.h"
#include "pack/strings.h"

namespace pack {
namespace {

constexpr size_t kIdLength = 11;

/// Splits at the bars that no backslash protects.
std::vector<std::string_view> SplitRow(std::string_view row) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\\') {
      ++i;
    } else if (row[i] == '|') {
      fields.push_back(Trim(row.substr(start, i - start)));
      start = i + 1;
    }
  }
  fields.push_back(Trim(row.substr(start)));
  return fields;
}

std::string Unescape(std::string_view field, const Where& where, Mistakes& mistakes) {
  constexpr std::string_view kEscapes = "ns|\\";
  constexpr std::string_view kMeanings = "\n |\\";
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
    } else if (++i < field.size() && kEscapes.find(field[i]) != std::string_view::npos) {
      text += kMeanings[kEscapes.find(field[i])];
    } else {
      mistakes.Add(where, R"(the escapes are \n, \s (a space), \| and \\)");
    }
  }
  return text;
}

bool IsConstantName(std::string_view name) {
  const auto isWordCharacter = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  return name.size() > 1 && name.front() == 'k' && std::ranges::all_of(name, isWordCharacter);
}

void ReadRow(Job& job, const SourceLine& line) {
  const std::vector<std::string_view> fields = SplitRow(line.text);
  if (fields.size() != 4 || !IsConstantName(fields[0])) {
    return job.mistakes.Add(line.where, "expected: kName | id | 中文 | English");
  }
  TextRow row{.name = std::string(fields[0]),
              .id = std::string(fields[1]),
              .chinese = Unescape(fields[2], line.where, job.mistakes),
              .english = Unescape(fields[3], line.where, job.mistakes),
              .where = line.where};
  const bool isNumber =
      row.id.size() == kIdLength && row.id.find_first_not_of("0123456789") == std::string::npos;
  if (row.id == "=") {
    row.id = row.chinese;
  } else if (!isNumber && !row.id.empty()) {
    job.mistakes.Add(line.where, "an id is eleven digits, '=' or empty, not {}", row.id);
  }
  job.texts.Add(std::move(row));
}

}  // namespace

void ReadTexts(Job& job) {
  for (const fs::path& file : FilesIn(job.options.content / "text", ".txt")) {
    for (const SourceLine& line : ReadSourceLines(file)) ReadRow(job, line);
  }
}

void PackLanguageTable(Job& job) {
  auto table = nlohmann::ordered_json::array();
  for (const TextRow& row : job.texts.Rows()) {
    nlohmann::ordered_json& entry = table.emplace_back();
    entry["Index"] = row.id;
    entry["ChineseSimplified"] = row.chinese;
    entry["English"] = row.english;
  }
  job.bundles.AddSingle(ConfigBundle("LanguageConfig"), ".json", Asset::FromBytes(table.dump()),
                        {job.options.content / "text"});
}

}  // namespace pack
