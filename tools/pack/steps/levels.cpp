// content/levels/ gives the maps, the pictures and their texts, and the tables of countries, areas and
// levels.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pack/levels/level_art.h"
#include "pack/levels/level_texts.h"
#include "pack/levels/map_check.h"
#include "pack/levels/rewards.h"
#include "pack/steps.h"

namespace pack {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kStarsPerPicture = 3;
/// The game plays these, whatever a tutorial's row says.
constexpr std::string_view kTutorialMaps[] = {"TeachConfig", "TeachConfig", "TeachConfig", "Teach4Config"};

void AddConfig(Job& job, std::string_view name, std::string json, const Where& where) {
  job.bundles.AddSingle(ConfigBundle(name), ".json", Asset::FromBytes(std::move(json)), where);
}

void AddMap(Job& job, std::string_view id, const Grid& grid) {
  AddConfig(job, fmt::format("Level/{}", id), puzzle::FormatMap(grid.ToMap()), grid.where);
}

void AddTutorialMaps(Job& job, const fs::path& folder) {
  for (const std::string_view id : std::set(std::begin(kTutorialMaps), std::end(kTutorialMaps))) {
    const Sheet sheet = ReadSheet(folder / fmt::format("{}.level", id), job.mistakes);
    sheet.AllowOnly({}, job.mistakes);
    if (sheet.grids.size() != 1) return job.mistakes.Add(sheet.where, "expected one map");
    CheckGrid(sheet.grids.front(), job.mistakes);
    AddMap(job, id, sheet.grids.front());
  }
}

/// Returns the level's "MapId".
std::string AddMaps(Job& job, const Level& level) {
  if (level.kind == LevelKind::Tutorial) return std::string(kTutorialMaps[level.tutorial - 1]);
  std::vector<std::string> ids;
  for (const Grid& grid : level.sheet.grids) {
    const bool isOnly = level.kind == LevelKind::Picture;
    ids.push_back(isOnly ? std::to_string(level.id) : fmt::format("{}_{}", level.id, ids.size() + 1));
    AddMap(job, ids.back(), grid);
  }
  return fmt::format("{}", fmt::join(ids, ";"));
}

Json LevelRow(const Country& country, const Level& level, const std::string& mapIds,
              const LevelTexts& texts) {
  const bool isPicture = level.kind == LevelKind::Picture;
  const ByStars times = StarTimes(level);
  const ByStars gold = StarGold(level);
  return {{"CountryId", country.id},
          {"LevelId", level.id},
          {"IsSpecial", isPicture ? 0 : 1 + level.tutorial},
          {"AdvType", static_cast<int>(level.video)},
          {"IsVip", level.isVip ? 1 : 0},
          {"MapId", mapIds},
          {"PicId", isPicture ? PicIdOf(level) : ""},
          {"IsUnlock", &level == &country.levels.front() ? 1 : 0},
          {"OneStarTime", times.one},
          {"TwoStarTime", times.two},
          {"ThreeStarTime", times.three},
          {"OneStarGold", gold.one},
          {"TwoStarGold", gold.two},
          {"ThreeStarGold", gold.three},
          {"RewardedGold", isPicture ? Json() : Json(std::to_string(PassGold(level)))},
          {"LevelDes", texts.levelDes},
          {"TargetDes", texts.targetDes},
          {"ExplainDes", texts.explainDes},
          {"PicTitle", texts.picTitle},
          {"PicDes", texts.picDes}};
}

Json CountryRow(const Country& country) {
  const auto pictures = std::ranges::count(country.levels, LevelKind::Picture, &Level::kind);
  return {{"CountryId", country.id},
          {"CurPic", country.sheet.Field("picture").text},
          {"PicNum", pictures},
          {"StarNum", pictures * kStarsPerPicture},
          {"SpecialNum", std::ranges::count(country.levels, LevelKind::Special, &Level::kind)},
          {"GoldNeeds", country.price}};
}

Json AreaRow(const Country& country, int id) {
  const Area& area = country.areas[id - 1];
  return {{"CountryId", country.id},
          {"BlockId", id},
          {"GoldConsume", area.price},
          {"PicId", PicIdOf(country, area)}};
}

void AddTables(Job& job, std::span<const Country> countries, const Where& where) {
  Json countryRows, areaRows, levelRows;
  for (const Country& country : countries) {
    countryRows.push_back(CountryRow(country));
    for (int id = 1; id <= std::ssize(country.areas); ++id) areaRows.push_back(AreaRow(country, id));
    for (const Level& level : country.levels) {
      levelRows.push_back(LevelRow(country, level, AddMaps(job, level), AddLevelTexts(job, level)));
    }
  }
  AddConfig(job, "CountryConfig", countryRows.dump(), where);
  AddConfig(job, "BlockGold", areaRows.dump(), where);
  AddConfig(job, "CountryLevelConfig", levelRows.dump(), where);
}

}  // namespace

void PackLevels(Job& job) {
  const fs::path folder = job.options.content / "levels";
  const size_t mistakesBefore = job.mistakes.Lines().size();
  const std::vector<Country> countries = ReadCountries(folder, job.mistakes);
  AddTutorialMaps(job, folder / "tutorial-maps");
  // All that follows relies on the shape of the countries and their levels.
  if (job.mistakes.Lines().size() > mistakesBefore) return;

  CheckAffordable(countries, job.mistakes);
  AddLevelArt(job, countries);
  AddTables(job, countries, {folder});
}

}  // namespace pack
