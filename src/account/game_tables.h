// The configuration tables as records. Screens write the player's progress into them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "account/records/country_data.h"
#include "account/records/level_data.h"
#include "account/records/record_map.h"
#include "account/records/reward_data.h"
#include "account/records/shop_data.h"

/// Each loader replaces its own containers, and throws a `TableError` that names the table and the row.
struct GameTables {
  /// Gives the JSON text of the table with this name.
  using Source = std::function<std::optional<std::string>(const std::string& name)>;
  static std::optional<std::string> FromBundles(const std::string& name);

  /// All of them, or, if it throws, none.
  void LoadTables(const Source& source = FromBundles);

  void SetCountryNameLanguageId();
  /// Needs the countries' names.
  void LoadCountryJson(const Source& source = FromBundles);
  /// Needs the countries.
  void LoadShopJson(const Source& source = FromBundles);
  void LoadSouvenirJson(const Source& source = FromBundles);
  void LoadAchievenmentJson(const Source& source = FromBundles);
  /// The areas too.
  void LoadLevelJson(const Source& source = FromBundles);
  void LoadLevelBlockJson(const Source& source = FromBundles);
  void LoadVipRightJson(const Source& source = FromBundles);

  /// A country's levels by id, in the order of play. Empty for a country without any.
  const RecordMap<int, LevelData>& LevelsOf(CountryEnum country) const;
  const RecordMap<int, LevelBlockData>& BlocksOf(CountryEnum country) const;
  /// Kept in the settings until the day is over, for `LevelData::isRepeatComplete`.
  static bool IsPlayedToday(int levelId);
  static void SetPlayedToday(int levelId);

  RecordMap<CountryEnum, CountryLanguageData> countryLanguageIds;
  RecordMap<CountryEnum, CountryData> countryDatas;
  tsl::ordered_map<CountryEnum, RecordMap<int, LevelData>> levelDatas;
  tsl::ordered_map<CountryEnum, RecordMap<int, LevelBlockData>> blockDatas;
  std::vector<HandbookDataPtr> handbookDatas;
  RecordMap<std::string, ShopData> shopDatas, goldStoreDatas;
  RecordMap<std::string, ItemData> picDatas, iconDatas, bgmDatas;
  RecordMap<std::string, SouvenirData> souvenirDatas;
  RecordMap<std::string, AchievementData> achievementDatas;
  RecordMap<int, VipRightData> vipRightDatas;
};
