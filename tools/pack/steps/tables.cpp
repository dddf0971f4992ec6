// The tables that are written by hand, and what the game takes for granted about them.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pack/steps.h"
#include "pack/strings.h"
#include "pack/table.h"

namespace pack {
namespace {

using enum Column::Kind;

constexpr Column kStoreColumns[] = {{"Id", kNumberAsText},
                                    {"SaleTypeId"},
                                    {"IconId", kWord},
                                    {"ItemNameLanguageId", kText},
                                    {"ItemDesLanguageId", kText},
                                    {"UseNum"},
                                    {"NeedGold"},
                                    {"SaleState"},
                                    {"IsCurUse"},
                                    {"SaleObtainType"},
                                    {"ShareNum"},
                                    {"SalePicAffCountry"}};
constexpr Column kSouvenirColumns[] = {{"Id", kNumberAsText},
                                       {"Icon", kWord},
                                       {"TitleLanguageId", kText},
                                       {"DescribeLanguageId", kText},
                                       {"CountryId"}};
constexpr Column kAchievementColumns[] = {
    {"TaskId", kNumberAsText},    {"TaskAFF"},         {"TaskTitleLanguageId", kText},
    {"TaskDesLanguageId", kText}, {"TaskIcon", kWord}, {"Counts", kWord},
    {"TaskPorgressMax"},          {"RewrdedType"},     {"Rewarded", kNumberAsText}};
constexpr Column kVipRightColumns[] = {{"Id"},          {"Type"},  {"Title", kText},
                                       {"Desc", kText}, {"Param"}, {"Enable"}};
constexpr Column kErrorColumns[] = {{"ErrorId"}, {"ErrorDes", kText}};

constexpr int kCountries = 4;
constexpr std::string_view kCountable[] = {"pictures",  "stars", "perfect", "specials",
                                           "tutorials", "wins",  "days"};
enum SaleType { kAvatar = 1, kMusic = 2, kPicture = 3, kBulbs = 5, kGoldPack = 6, kRockets = 8 };
enum ObtainType { kForGold = 1, kForAdverts, kForShares, kForMoney };
enum RewardType { kSouvenirReward, kGoldReward };

const std::map<int, std::string_view> kSpriteBundleOf = {{kAvatar, "Avator"},   {kMusic, "BGM"},
                                                         {kPicture, "Pic"},     {kBulbs, "AutoTag"},
                                                         {kGoldPack, "Common"}, {kRockets, "Rocket"}};

/// The play screen sells these two at prices of its own.
struct SingleTool {
  const char* id;
  SaleType type;
  int price;
};
constexpr SingleTool kSingleTools[] = {{"8001", kBulbs, 100}, {"8002", kRockets, 20}};

void RequireSprite(Job& job, const TableRow& row, std::string_view column, std::string_view bundle) {
  if (job.bundles.HasSprite(CommonSpriteBundle(bundle), row.Word(column))) return;
  job.mistakes.Add(row.where, "{}: content/art/{} has no sprite {}", column, bundle, row.Word(column));
}

void RequireRange(Job& job, const TableRow& row, std::string_view column, int least, int most) {
  if (row.Number(column) >= least && row.Number(column) <= most) return;
  job.mistakes.Add(row.where, "{} must be from {} to {}", column, least, most);
}

void RequirePositive(Job& job, const TableRow& row, std::string_view column) {
  if (row.Number(column) <= 0) job.mistakes.Add(row.where, "{} must be above 0", column);
}

void CheckGood(Job& job, const TableRow& good) {
  const int type = good.Number("SaleTypeId");
  if (!kSpriteBundleOf.contains(type)) return job.mistakes.Add(good.where, "the shop sells no type {}", type);
  RequirePositive(job, good, "Id");  // negative ids are the default avatar and music
  RequireSprite(job, good, "IconId", kSpriteBundleOf.at(type));
  RequireRange(job, good, "SaleState", 0, 1);
  RequireRange(job, good, "IsCurUse", 0, good.Number("SaleState"));

  const bool isGold = type == kGoldPack;
  RequireRange(job, good, "SaleObtainType", isGold ? kForMoney : kForGold, isGold ? kForMoney : kForShares);
  const int obtain = good.Number("SaleObtainType");
  if (good.Number("SaleState") == 0) {
    RequirePositive(job, good, obtain == kForAdverts || obtain == kForShares ? "ShareNum" : "NeedGold");
  }
  if (isGold || type == kBulbs || type == kRockets) RequirePositive(job, good, "UseNum");
  if (type == kMusic && !job.bundles.Has(ClipBundle("Music", good.Word("Id")))) {
    job.mistakes.Add(good.where, "content/audio/Music has no score {}", good.Word("Id"));
  }
  if (type == kPicture) {
    RequireRange(job, good, "SalePicAffCountry", 1, kCountries);
    if (good.Word("IconId") != good.Word("Id"))
      job.mistakes.Add(good.where, "a picture's IconId must be its Id");
  }
}

bool IsPictureInUse(const TableRow& good, int country) {
  return good.Number("SaleTypeId") == kPicture && good.Number("SalePicAffCountry") == country &&
         good.Number("IsCurUse") == 1;
}

void CheckStore(Job& job, const Table& store) {
  for (const TableRow& good : store.rows) CheckGood(job, good);
  for (const auto& [id, type, price] : kSingleTools) {
    const TableRow* tool = store.Find("Id", id);
    if (!tool || tool->Number("SaleTypeId") != type || tool->Number("UseNum") != 1 ||
        tool->Number("SaleObtainType") != kForGold || tool->Number("NeedGold") != price) {
      job.mistakes.Add(tool ? tool->where : store.where,
                       "the play screen sells {} as one tool of type {} for {} gold", id,
                       fmt::underlying(type), price);
    }
  }
  for (int country = 1; country <= kCountries; ++country) {
    const auto isInUse = [&](const TableRow& good) { return IsPictureInUse(good, country); };
    if (std::ranges::count_if(store.rows, isInUse) != 1) {
      job.mistakes.Add(store.where, "country {} needs exactly one picture in use", country);
    }
  }
}

/// A country's card starts with "CurPic", and its picture chooser with the store's picture in use.
void CheckCountryPictures(Job& job, const Table& store) {
  const auto bundle = job.bundles.All().find(Lower(ConfigBundle("CountryConfig")));
  if (bundle == job.bundles.All().end() || bundle->second.empty()) return;
  const Asset& countries = bundle->second.begin()->second.asset;
  for (const nlohmann::json& country : nlohmann::json::parse(countries.Bytes(job.options.cache))) {
    const int id = country.at("CountryId");
    const std::string picture = country.at("CurPic");
    const TableRow* good = store.Find("Id", picture);
    if (!good || !IsPictureInUse(*good, id)) {
      job.mistakes.Add(good ? good->where : store.where,
                       "country {} starts with {}, so that must be its picture in use", id, picture);
    }
  }
}

void CheckAchievement(Job& job, const TableRow& task, const Table& souvenirs) {
  RequireRange(job, task, "TaskAFF", 0, kCountries);
  RequireRange(job, task, "RewrdedType", kSouvenirReward, kGoldReward);
  RequirePositive(job, task, "TaskPorgressMax");
  RequirePositive(job, task, "Rewarded");
  RequireSprite(job, task, "TaskIcon", "Achievement");
  if (std::ranges::count(kCountable, task.Word("Counts")) == 0) {
    job.mistakes.Add(task.where, "Counts is one of {}", fmt::join(kCountable, ", "));
  }
  if (task.Number("RewrdedType") == kSouvenirReward && !souvenirs.Find("Id", task.Word("Rewarded"))) {
    job.mistakes.Add(task.where, "Rewarded: there is no souvenir {}", task.Word("Rewarded"));
  }
}

}  // namespace

void PackTables(Job& job) {
  const Table store = PackTable(job, "StoreConfig", kStoreColumns);
  CheckStore(job, store);
  CheckCountryPictures(job, store);
  PackTable(job, "VipRightConfig", kVipRightColumns);

  const Table souvenirs = PackTable(job, "SouvenirConfig", kSouvenirColumns);
  for (const TableRow& souvenir : souvenirs.rows) {
    RequireSprite(job, souvenir, "Id", "Souvenir");
    RequireRange(job, souvenir, "CountryId", 1, kCountries);
  }
  const Table achievements = PackTable(job, "AchievementConfig", kAchievementColumns);
  for (const TableRow& task : achievements.rows) CheckAchievement(job, task, souvenirs);

  const Table errors = PackTable(job, "SystemErrorConfig", kErrorColumns);
  if (!errors.Find("ErrorId", "0"))
    job.mistakes.Add(errors.where, "a request without an answer needs the row 0");
}

}  // namespace pack
