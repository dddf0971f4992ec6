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
/// id and text, took twice the memory, for the whole run.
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
  const auto end = [&] { return uint32_t(table.texts.size()); };
  for (const Json& row : rows) {
    if (!row.contains("Index")) continue;
    Row& added = table.rows.emplace_back();
    added.id = end();
    table.texts += JsonExtension::TryGetString(row, "Index");
    added.chinese = end();
    table.texts += JsonExtension::TryGetString(row, "ChineseSimplified");
    added.english = end();
    table.texts += row.contains("English") ? JsonExtension::TryGetString(row, "English")
                                           : std::string(table.Text(added, LanguageType::ChineseSimplified));
    added.end = end();
  }
  table.texts.shrink_to_fit();
  const auto id = [&](const Row& row) { return table.Id(row); };
  // Rows of the same id keep the order of the file, whose texts lie one after the other.
  std::ranges::sort(table.rows, {}, [&](const Row& row) { return std::pair(id(row), row.id); });
  for (size_t i = 1; i < table.rows.size(); ++i) {
    if (id(table.rows[i]) == id(table.rows[i - 1]))
      LogUtils::LogError("key已存在：" + std::string(id(table.rows[i])));
  }
  // The first row of an id stands.
  const auto repeated = std::ranges::unique(table.rows, {}, id);
  table.rows.erase(repeated.begin(), repeated.end());
  table.rows.shrink_to_fit();
}
