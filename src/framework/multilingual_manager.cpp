#include "framework/multilingual_manager.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "framework/bundle_manager.h"
#include "util/constant_utils.h"

namespace {

struct Translations {
  std::string chineseSimplified, english;
};
using Table = std::unordered_map<std::string, Translations>;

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
  const auto row = table.find(id);
  if (id.empty() || row == table.end()) return id;
  return GetLanguageType() == LanguageType::English ? row->second.english : row->second.chineseSimplified;
}

bool MultilingualManager::IsContainsLauguageId(const std::string& id) { return LoadedTable().contains(id); }
bool MultilingualManager::IsUnreadable() { return LoadedTable().empty(); }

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
    if (!row.contains("Index")) continue;
    const std::string id = JsonExtension::TryGetString(row, "Index");
    const std::string chinese = JsonExtension::TryGetString(row, "ChineseSimplified");
    const std::string english =
        row.contains("English") ? JsonExtension::TryGetString(row, "English") : chinese;
    if (!table.emplace(id, Translations{chinese, english}).second) LogUtils::LogError("key已存在：" + id);
  }
}
