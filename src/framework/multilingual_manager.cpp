#include "framework/multilingual_manager.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/bundle_manager.h"
#include "util/constant_utils.h"

namespace {

/// Where a row's id and its two texts lie in `Table::texts`, one after the other.
struct Row {
  uint32_t id, chinese, english, end;
};

/// All the texts of both languages in one string, and their rows sorted by id: a map of strings, one for each
/// id and text, would take twice the memory, for the whole run.
struct Table {
  std::string texts;
  std::vector<Row> rows;

  std::string_view Between(uint32_t from, uint32_t to) const {
    return std::string_view(texts).substr(from, to - from);
  }
  std::string_view Id(const Row& row) const { return Between(row.id, row.chinese); }
  std::string_view Text(const Row& row, LanguageType language) const {
    return language == LanguageType::English ? Between(row.english, row.end)
                                             : Between(row.chinese, row.english);
  }
  const Row* Find(std::string_view id) const {
    const auto row = std::ranges::lower_bound(rows, id, {}, [&](const Row& each) { return Id(each); });
    return row != rows.end() && Id(*row) == id ? &*row : nullptr;
  }

  /// Appends a row of the table's file. One without an English text shows its Chinese in English too.
  void Add(const Json& row) {
    const auto end = [&] { return uint32_t(texts.size()); };
    Row& added = rows.emplace_back();
    added.id = end();
    texts += JsonExtension::TryGetString(row, "Index");
    added.chinese = end();
    texts += JsonExtension::TryGetString(row, "ChineseSimplified");
    added.english = end();
    texts += row.contains("English") ? JsonExtension::TryGetString(row, "English")
                                     : std::string(Text(added, LanguageType::ChineseSimplified));
    added.end = end();
  }

  /// For `Find`. Of the rows of one id the first in the file stands, and the others are logged.
  void SortById() {
    const auto id = [&](const Row& row) { return Id(row); };
    // Rows of the same id keep the order of the file, whose texts lie one after the other.
    std::ranges::sort(rows, {}, [&](const Row& row) { return std::pair(id(row), row.id); });
    for (size_t i = 1; i < rows.size(); ++i) {
      if (id(rows[i]) == id(rows[i - 1])) LogUtils::LogError("key已存在：" + std::string(id(rows[i])));
    }
    const auto repeated = std::ranges::unique(rows, {}, id);
    rows.erase(repeated.begin(), repeated.end());
    rows.shrink_to_fit();
  }
};

struct State {
  LanguageType currentLanguageType = LanguageType::ChineseSimplified;
  std::optional<Table> languageDic;
};

const Table& LoadedTable() {
  if (!Shared<State>().languageDic) MultilingualManager::LoadLanguageConfig();
  return *Shared<State>().languageDic;
}

}  // namespace

std::string MultilingualManager::GetTextDescribeFromId(const std::string& id) {
  const Table& table = LoadedTable();
  const Row* row = id.empty() ? nullptr : table.Find(id);
  return row ? std::string(table.Text(*row, GetLanguageType())) : id;
}

bool MultilingualManager::IsContainsLauguageId(const std::string& id) { return LoadedTable().Find(id); }
bool MultilingualManager::IsUnreadable() { return LoadedTable().rows.empty(); }

LanguageType MultilingualManager::GetLanguageType() { return Shared<State>().currentLanguageType; }
void MultilingualManager::SetLanguageType(LanguageType language) {
  Shared<State>().currentLanguageType = language;
}

void MultilingualManager::LoadLanguageConfig() {
  Table& table = Shared<State>().languageDic.emplace();
  Json rows;
  engine::Guarded("the language table", [&] {
    rows = BundleManager::Instance().GetCommonJsonData(ConfigConstantUtils::LanguageConfig);
  });
  for (const Json& row : rows) {
    if (row.contains("Index")) table.Add(row);
  }
  table.texts.shrink_to_fit();
  table.SortById();
}
