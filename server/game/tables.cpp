/*
 * Turns the JSON tables inside zipped bundles into typed rows, and keeps them until a bundle's
 * path or write time changes. Current goes through kTables in order; for each entry Load unpacks
 * and parses the bundle, then hands its rows to that table's own function, which reads cells
 * through Int and Text. A bad cell is thrown as an exception and gains its table and row on the
 * way through Load. Countries have to come first, because areas and levels are stored inside them.
 */
#include "server/game/tables.h"

#include <charconv>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include "server/file_store.h"

namespace server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kLevelsInArea = 16;

/// A cell may hold a number or its text.
std::string Text(const json& row, const char* key) {
  // A null cell counts as missing, and so does a row that is no JSON object, since contains is
  // false for it.
  if (!row.contains(key) || row[key].is_null())
    throw std::runtime_error(fmt::format("\"{}\" is missing", key));
  // A number is written out as JSON, so 12 and "12" both give the text 12.
  return row[key].is_string() ? row[key].get<std::string>() : row[key].dump();
}

/// Of a list such as "100,50", the first.
int Int(const json& row, const char* key) {
  // Kept in a variable because `end` points into it below.
  const std::string text = Text(row, key);
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Reading `*end` is fine at the very end of the text, since a string is followed by '\0'.
  // "100,50" stops at the comma and gives 100; "1.5", "12a" and an empty text are refused.
  if (error != std::errc() || (*end != '\0' && *end != ',')) {
    throw std::runtime_error(fmt::format("\"{}\" is no integer", key));
  }
  return number;
}

template <class Row>
void Add(std::vector<Row>& rows, Row row) {
  // Ids are unique only within the list passed in, so levels of two countries may share one.
  if (FindById(rows, row.id)) throw std::runtime_error(fmt::format("the id {} is used twice", row.id));
  rows.push_back(std::move(row));
}

// The reference points into `tables.countries`, so it holds only until another country is added.
Country& CountryOf(const json& row, Tables& tables) {
  Country* country = FindById(tables.countries, Int(row, "CountryId"));
  if (!country) throw std::runtime_error("no such country");
  return *country;
}

void AddCountry(const json& row, Tables& tables) {
  Add(tables.countries, {Int(row, "CountryId"), Int(row, "GoldNeeds")});
}

void AddArea(const json& row, Tables& tables) {
  Add(CountryOf(row, tables).areas, {Int(row, "BlockId"), Int(row, "GoldConsume")});
}

void AddLevel(const json& row, Tables& tables) {
  std::vector<Level>& levels = CountryOf(row, tables).levels;
  // Kinds above 2 are all taken as Tutorial: 5 becomes 2, while 0 and 1 stay Normal and Special.
  const auto kind = std::min(static_cast<Level::Kind>(Int(row, "IsSpecial")), Level::Kind::Tutorial);
  // The area comes from the level's place in its country, not from a cell, so the order of rows
  // matters: with 15 levels before it a level gets 15 / 16 + 1 = 1, with 16 before it 2. The first
  // level of a country is open whatever "IsUnlock" says. "RewardedGold" is read for special levels
  // only, so other rows may lack it.
  Add(levels, {.id = Int(row, "LevelId"),
               .area = static_cast<int>(levels.size()) / kLevelsInArea + 1,
               .kind = kind,
               .video = static_cast<Level::Video>(Int(row, "AdvType")),
               .vipOnly = Int(row, "IsVip") == 1,
               .openAtFirst = levels.empty() || Int(row, "IsUnlock") != 0,
               .starGold = {0, Int(row, "OneStarGold"), Int(row, "TwoStarGold"), Int(row, "ThreeStarGold")},
               .specialGold = kind == Level::Kind::Special ? Int(row, "RewardedGold") : 0});
}

void AddGood(const json& row, Tables& tables) {
  const auto type = static_cast<Good::Type>(Int(row, "SaleTypeId"));
  // Only a picture needs "SalePicAffCountry"; the other goods get country 0 without the cell being
  // read.
  Add(tables.goods, {.id = Int(row, "Id"),
                     .type = type,
                     .way = static_cast<Good::Way>(Int(row, "SaleObtainType")),
                     .price = Int(row, "NeedGold"),
                     .amount = Int(row, "UseNum"),
                     .needed = Int(row, "ShareNum"),
                     .country = type == Good::Type::Picture ? Int(row, "SalePicAffCountry") : 0,
                     .ownedAtFirst = Int(row, "SaleState") != 0});
}

/// "Counts" is a key that only the server reads.
Achievement::Counts CountsOf(const json& row) {
  using enum Achievement::Counts;
  static const std::map<std::string, Achievement::Counts> kByName = {
      {"pictures", Pictures},   {"stars", Stars}, {"perfect", Perfect}, {"specials", Specials},
      {"tutorials", Tutorials}, {"wins", Wins},   {"days", Days}};
  // The name must match exactly, capitals included.
  const auto found = kByName.find(Text(row, "Counts"));
  if (found == kByName.end()) throw std::runtime_error("\"Counts\" names nothing that is counted");
  return found->second;
}

void AddAchievement(const json& row, Tables& tables) {
  Add(tables.achievements, {.id = Int(row, "TaskId"),
                            .country = Int(row, "TaskAFF"),
                            .counts = CountsOf(row),
                            .goal = Int(row, "TaskPorgressMax"),
                            .givesGold = Int(row, "RewrdedType") == 1,
                            .reward = Int(row, "Rewarded")});
}

void AddSouvenir(const json& row, Tables& tables) {
  Add(tables.souvenirs, {Int(row, "Id"), Int(row, "CountryId")});
}

struct Table {
  std::string_view name;
  void (*addRow)(const json& row, Tables& tables);
};

// "CountryConfig" stays ahead of "BlockGold" and "CountryLevelConfig", whose rows fail with "no
// such country" otherwise.
constexpr Table kTables[] = {{"CountryConfig", AddCountry},         {"BlockGold", AddArea},
                             {"CountryLevelConfig", AddLevel},      {"StoreConfig", AddGood},
                             {"AchievementConfig", AddAchievement}, {"SouvenirConfig", AddSouvenir}};

fs::path BundleOf(const Table& table, const FileStore& files) {
  std::string name(table.name);
  for (char& letter : name) letter = static_cast<char>(std::tolower(letter));
  return files.Bundle("commonresources/config/" + name);
}

/// A table's bundle is a zip with one entry, named like the bundle.
std::string ReadBundle(const fs::path& bundle) {
  const std::string entry = bundle.filename().string() + ".json";
  // Opened only to read, so the archive is discarded rather than closed with changes. A null `zip`
  // falls through to the throw below.
  const std::unique_ptr<zip_t, void (*)(zip_t*)> zip(zip_open(bundle.c_str(), ZIP_RDONLY, nullptr),
                                                     zip_discard);
  zip_stat_t stat;
  if (zip && zip_stat(zip.get(), entry.c_str(), 0, &stat) == 0) {
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip.get(), stat.index, 0),
                                                                 zip_fclose);
    std::string text(stat.size, '\0');
    // A short read counts as failure, and so does the -1 that zip_fread returns on an error.
    if (file && zip_fread(file.get(), text.data(), text.size()) == std::ssize(text)) return text;
  }
  throw std::runtime_error(fmt::format("cannot read {} from {}", entry, bundle.string()));
}

void Load(const Table& table, const fs::path& bundle, Tables& tables) {
  // Without exceptions, malformed text yields a discarded value, which is no array and so fails
  // the next check.
  const json rows = json::parse(ReadBundle(bundle), nullptr, /*allow_exceptions=*/false);
  if (!rows.is_array()) throw std::runtime_error(fmt::format("{} is no JSON array", table.name));
  for (size_t i = 0; i < rows.size(); ++i) {
    try {
      table.addRow(rows[i], tables);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("{}, row {}: {}", table.name, i + 1, error.what()));
    }
  }
}

}  // namespace

// A reload replaces the rows in place, so pointers to them must not be kept across calls, and
// calls must not overlap.
const Tables& TableSource::Current() {
  decltype(loadedFrom_) sources;
  for (const Table& table : kTables) {
    std::error_code missing;  // Loading will say so.
    const fs::path bundle = BundleOf(table, files_);
    // Taken before the bundle is read, so a change during loading shows as a newer time at the
    // next call.
    sources.emplace_back(bundle, fs::last_write_time(bundle, missing));
  }
  // On the first call `loadedFrom_` is empty and differs, so `tables_` is filled before it is
  // dereferenced.
  if (sources != loadedFrom_) {
    // Built aside: if a table throws, both members keep their old values and the next call tries
    // again.
    Tables tables;
    for (size_t i = 0; i < sources.size(); ++i) Load(kTables[i], sources[i].first, tables);
    tables_ = std::move(tables);
    loadedFrom_ = std::move(sources);
  }
  return *tables_;
}

}  // namespace server
