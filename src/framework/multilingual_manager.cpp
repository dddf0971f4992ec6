#include "framework/multilingual_manager.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/bundle_manager.h"
#include "util/constant_utils.h"

namespace {

/// Where a text lies: in the table's file, or, for a text that the file holds escaped, in `Table::unescaped`.
struct Place {
  static constexpr uint32_t kUnescaped = 1u << 31;
  uint32_t at = 0, bytes = 0;
};

struct Row {
  Place id, chinese, english;
};

/// The rows sorted by id, with their texts where they lie in the table's file, which its bundle stores as it
/// is, so that they are read from the mapped file: copied, they would take a heap of some 90 KiB for the
/// whole run. Only texts that the file holds escaped are copied, unescaped.
struct Table {
  /// What is looked at past the last text found for the next one. Rows list their texts one after the
  /// other, with a few names and quotes between.
  static constexpr size_t kLookAhead = 1024;
  /// The most bytes that an escaped text takes in the file for each of its own: "\u0001" for a byte.
  static constexpr size_t kMostEscapedBytes = 6;

  FileAsset file;
  std::string_view bytes;  ///< Of `file`.
  std::string unescaped;
  std::vector<Row> rows;
  size_t searched = 0;  ///< Where the last text found in the file ends.
  size_t missed = 0;    ///< The bytes of the texts copied since, which lie escaped after it.

  std::string_view View(Place place) const {
    if (place.at & Place::kUnescaped)
      return std::string_view(unescaped).substr(place.at & ~Place::kUnescaped, place.bytes);
    return bytes.substr(place.at, place.bytes);
  }
  std::string_view Id(const Row& row) const { return View(row.id); }
  std::string_view Text(const Row& row, LanguageType language) const {
    return View(language == LanguageType::English ? row.english : row.chinese);
  }
  const Row* Find(std::string_view id) const {
    const auto row = std::ranges::lower_bound(rows, id, {}, [&](const Row& each) { return Id(each); });
    return row != rows.end() && Id(*row) == id ? &*row : nullptr;
  }

  /// Where the same bytes lie in the file, near where the last text was found, or else a copy. Any place
  /// that holds them will do, since only the bytes are read.
  Place Keep(const std::string& text) {
    if (text.empty()) return {};
    const size_t end = searched + kLookAhead + kMostEscapedBytes * missed + text.size();
    const size_t found = bytes.substr(0, end).find(text, searched);
    if (found != std::string_view::npos && found + text.size() < Place::kUnescaped) {
      searched = found + text.size();
      missed = 0;
      return {uint32_t(found), uint32_t(text.size())};
    }
    missed += text.size();
    const Place copied{uint32_t(unescaped.size()) | Place::kUnescaped, uint32_t(text.size())};
    unescaped += text;
    return copied;
  }

  /// Appends a row of the table's file. One without an English text shows its Chinese in English too.
  void Add(const Json& row) {
    Row& added = rows.emplace_back();
    added.id = Keep(JsonExtension::TryGetString(row, "Index"));
    added.chinese = Keep(JsonExtension::TryGetString(row, "ChineseSimplified"));
    added.english =
        row.contains("English") ? Keep(JsonExtension::TryGetString(row, "English")) : added.chinese;
  }

  /// For `Find`. Of the rows of one id the first in the file stands, and the others are logged.
  void SortById() {
    const auto id = [&](const Row& row) { return Id(row); };
    // Rows of the same id keep the order of the file.
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, {}, [&](uint32_t row) { return std::pair(id(rows[row]), row); });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const uint32_t row : order) sorted.push_back(rows[row]);
    rows = std::move(sorted);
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
    std::tie(rows, table.file) =
        BundleManager::Instance().GetCommonJsonFile(ConfigConstantUtils::LanguageConfig);
  });
  if (table.file) {
    const std::span<const std::byte> bytes = table.file->bytes();
    table.bytes = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
  for (const Json& row : rows) {
    if (row.contains("Index")) table.Add(row);
  }
  table.unescaped.shrink_to_fit();
  table.SortById();
}
