/*
 * Turns the JSON configuration tables into shared records, kept in containers by id or country.
 * LoadTables fills a separate set and moves it over the old one only when every loader is through,
 * so a TableError on the way leaves the old records as they were. Order matters: country names
 * come before countries, and countries before the shop, whose pictures write into their country.
 * The marks for levels played today live in the settings instead, so a reload does not lose them.
 */
#include "account/game_tables.h"

#include "account/table_row.h"
#include "engine/storage/settings_store.h"
#include "framework/bundle_manager.h"
#include "framework/translate.h"
#include "text/account.h"
#include "text/countries.h"
#include "util/constant_utils.h"
#include "util/date_time.h"
#include "util/format.h"

namespace {

using Table = ConfigConstantUtils;

constexpr int kLevelsInRow = 4;
constexpr int kLevelsInArea = 16;
constexpr int kSpecialLevelSeconds = 120;
constexpr int kRewardMultiple = 3;

// The time of day is fixed text in the format, so all calls on one local day give the same key;
// for level 12 it ends in "00:00:0012". Yesterday's mark is not erased, only no longer asked for.
std::string PlayedTodayKey(int levelId) {
  return FormatDateTime(LocalNow(), "%Y-%m-%d 00:00:00") + std::to_string(levelId);
}

// The source's answer goes on as it is, so a table that it cannot give is dealt with in
// TableRow::ForEach. The name goes along with it.
void ReadRows(const GameTables::Source& source, const char* table,
              const std::function<void(const TableRow&)>& read) {
  TableRow::ForEach(table, source(table), read);
}

// Each call makes one new record. Whoever copies the pointer shares that record, so a change made
// through one container shows in the others that hold it.
template <class Record>
std::shared_ptr<Record> Share(Record record) {
  return std::make_shared<Record>(std::move(record));
}

// Gives a reference without adding an entry for an unknown country. The empty map is static
// because the reference must outlive the call; a reference into a real map must not be kept across
// a reload.
template <class Map>
const typename Map::mapped_type& AtOrEmpty(const Map& map, CountryEnum country) {
  static const typename Map::mapped_type kEmpty;
  const auto found = map.find(country);
  return found == map.end() ? kEmpty : found->second;
}

// Columns that matter to one kind of good are read for that kind alone: a VIP row's IconId and the
// country of anything but a picture are never looked at.
ShopDataPtr ReadGood(const TableRow& row) {
  const auto type = row.As<SaleType>("SaleTypeId");
  const auto good = Share(ShopData{
      .id = row.Text("Id"),
      .iconId = type == SaleType::VIP ? "" : row.Text("IconId"),
      .nameLanguageId = row.Translated("ItemNameLanguageId"),
      .des = row.Translated("ItemDesLanguageId"),
      .price = row.Int("NeedGold"),
      .isSaled = row.Int("SaleState") != 0,
      .isCurUse = row.Int("IsCurUse") == 1,
      .saleType = type,
      .unlockType = row.As<SaleObtainType>("SaleObtainType"),
      .unlockNum = row.Int("ShareNum"),
      .useNum = row.Int("UseNum"),
      .countryId = type == SaleType::PIC ? row.As<CountryEnum>("SalePicAffCountry") : CountryEnum{},
  });
  // For these two kinds the translated name is a pattern that takes the number of uses, so it can
  // be filled in only when both have been read.
  if (type == SaleType::AUTOTAG || type == SaleType::ROCKET) {
    good->nameLanguageId = Format(good->nameLanguageId, good->useNum);
  }
  return good;
}

// Copies the good's state instead of sharing it. Choosing an item later changes isSelect and isOwn
// here, while the ShopData keeps the isCurUse and isSaled of the table.
ItemDataPtr ItemOf(const ShopData& good) {
  return Share(ItemData{.id = good.id,
                        .countryId = good.countryId,
                        .iconId = good.iconId,
                        .iconDes = good.des,
                        .isSelect = good.isCurUse,
                        .isOwn = good.isSaled});
}

/// All that a row says by itself, whatever its place in the table.
LevelDataPtr ReadLevel(const TableRow& row) {
  LevelData level;
  level.countryId = row.As<CountryEnum>("CountryId");
  level.levelId = row.Int("LevelId");
  const int kind = row.Int("IsSpecial");
  // The std::min below caps only from above, so a negative number would pass as a level type that
  // does not exist.
  if (kind < 0) throw TableError("\"IsSpecial\" is negative");
  // One column holds two things. Any number from TEACH upwards makes a tutorial, and the uncapped
  // number then tells which: one above TEACH still gives the type TEACH, but its own teachType.
  level.levelType = std::min(static_cast<LevelType>(kind), LevelType::TEACH);
  if (level.levelType == LevelType::TEACH) level.teachType = static_cast<TeachType>(kind);
  level.lookAdType = row.As<LookAdType>("AdvType");
  level.isVip = row.Int("IsVip") == 1;
  level.mapIds = row.List("MapId", ';');
  // Counts the maps: a MapId of "7;9" gives 2.
  level.ground = static_cast<int>(level.mapIds.size());
  level.picId = row.Text("PicId");
  level.isLock = row.Int("IsUnlock") == 0;
  // Follows the table's own flag. LevelCounter::Place opens a country's first level afterwards and
  // leaves this as it is.
  level.isNewUnlock = !level.isLock;
  level.isLookedAd = true;
  // Read from the settings once, at loading. SetPlayedToday does not reach a record that exists
  // already.
  level.isRepeatComplete = GameTables::IsPlayedToday(level.levelId);

  level.oneStarTime = row.Int("OneStarTime");
  level.twoStarTime = row.Int("TwoStarTime");
  level.threeStarTime = row.Int("ThreeStarTime");
  level.specialLevelTime = kSpecialLevelSeconds;
  level.oneStarGold = row.Int("OneStarGold");
  level.twoStarGold = row.Int("TwoStarGold");
  level.threeStarGold = row.Int("ThreeStarGold");
  level.rewardedMultiple = kRewardMultiple;
  // What an advertisement adds to the plain reward, not the sum: with 50 gold for three stars it
  // is (3 - 1) * 50 = 100, which makes 150, three times the reward.
  level.adRewarded = (kRewardMultiple - 1) * level.threeStarGold;
  level.curStarCount = 1;

  const bool isNormal = level.levelType == LevelType::NORMAL;
  // Only a normal level may leave this column null, as its description shows the three-star gold.
  // The other kinds show the first entry of the list: "30,60" gives "30".
  if (!isNormal || !row.IsNull("RewardedGold")) level.specialLevelPassGolds = row.List("RewardedGold", ',');
  level.rewardedDes = isNormal ? std::to_string(level.threeStarGold) : level.specialLevelPassGolds.front();
  level.levelDes = row.Translated("LevelDes");
  level.targetDes = row.Translated("TargetDes");
  level.explainDes = row.Translated("ExplainDes");
  return Share(std::move(level));
}

/// Places and names levels as they come, in the order of the table.
struct LevelCounter {
  // Call it once for each row, in table order. The position starts again only at a country's first
  // level, so the rows of one country must stand together, or they go on from the position of the
  // country in between.
  void Place(LevelData& level, bool isFirstOfCountry) {
    position = isFirstOfCountry ? 0 : position + 1;
    // Rows and areas count from 1 and positions from 0. Position 15 is in row 15 / 4 + 1 = 4 of
    // area 1; position 17 is in row 5 of area 2, so row numbers run on across areas.
    level.rowId = position / kLevelsInRow + 1;
    level.blockId = position / kLevelsInArea + 1;
    // Whatever IsUnlock says, since there is no earlier level in the country to open it.
    if (isFirstOfCountry) level.isLock = false;

    // A special level takes up a position but no number: when one follows normal level 5, the next
    // normal level is still 6.
    if (level.levelType == LevelType::SPECIAL) {
      level.levelName = Translate(text::kSpecialLevelName);
      return;
    }
    const bool isTutorial = level.levelType == LevelType::TEACH;
    // A reference, so that the line below changes the counter itself. Tutorials and normal levels
    // are numbered apart.
    int& count = isTutorial ? tutorials : normals;
    count = isFirstOfCountry ? 1 : count + 1;
    level.levelName = Translate(isTutorial ? text::kTutorialName : text::kLevelName, count);
  }

  // Place within the country, from 0, with special levels and tutorials counted too.
  int position = 0;
  int normals = 0;
  int tutorials = 0;
};

}  // namespace

std::optional<std::string> GameTables::FromBundles(const std::string& name) {
  return BundleManager::Instance().GetCommonJson(name);
}

// Progress that was written into the old records is not carried over. A pointer taken earlier
// keeps its old record alive, but the tables no longer hold that record. Called on a GlobalData,
// this replaces the GameTables part alone.
void GameTables::LoadTables(const Source& source) {
  GameTables fresh;
  // The names come from no table. Without this copy LoadCountryJson would refuse its first row.
  fresh.countryLanguageIds = countryLanguageIds;
  fresh.LoadCountryJson(source);
  fresh.LoadShopJson(source);
  fresh.LoadSouvenirJson(source);
  fresh.LoadAchievenmentJson(source);
  fresh.LoadLevelJson(source);
  fresh.LoadVipRightJson(source);
  *this = std::move(fresh);
}

// Names are translated at the time of the call and copied into CountryData later, so a new
// language shows only after this and then LoadCountryJson have run again.
void GameTables::SetCountryNameLanguageId() {
  const auto entry = [](const char* name, const char* description) {
    return Share(CountryLanguageData{Translate(name), description});
  };
  countryLanguageIds.clear();
  // These ids are also the ones that the table of countries may use: LoadCountryJson throws for a
  // row whose id has no entry here.
  countryLanguageIds[CountryEnum::MOXIGE] = entry(text::kMexico, text::kMexicoAbout);
  countryLanguageIds[CountryEnum::AIJI] = entry(text::kEgypt, text::kEgyptAbout);
  countryLanguageIds[CountryEnum::YINDU] = entry(text::kIndia, text::kIndiaAbout);
  countryLanguageIds[CountryEnum::XILA] = entry(text::kGreece, text::kGreeceAbout);
}

void GameTables::LoadCountryJson(const Source& source) {
  countryDatas.clear();
  ReadRows(source, Table::CountryConfig, [this](const TableRow& row) {
    const auto id = row.As<CountryEnum>("CountryId");
    const auto names = countryLanguageIds.Find(id);
    if (!names) throw TableError("no such country has a name");
    // Both pictures start out the same. LoadShopJson replaces them when the shop has a picture in
    // use for the country.
    TableRow::Add(countryDatas, id,
                  Share(CountryData{.countryId = id,
                                    .name = names->name,
                                    .initPicId = row.Text("CurPic"),
                                    .curPicId = row.Text("CurPic"),
                                    .picNum = row.Int("PicNum"),
                                    .starNum = row.Int("StarNum"),
                                    .specialNum = row.Int("SpecialNum"),
                                    .needGold = row.Int("GoldNeeds")}));
  });
  // QAST has no row and no counts or price; it is made here after the rows, so it needs no entry
  // in countryLanguageIds.
  countryDatas[CountryEnum::QAST] = Share(
      CountryData{.isStatic = true, .countryId = CountryEnum::QAST, .name = Translate(text::kDawnIsland)});
}

void GameTables::LoadShopJson(const Source& source) {
  shopDatas = goldStoreDatas = {};
  picDatas = iconDatas = bgmDatas = {};
  ReadRows(source, Table::ShopConfig, [this](const TableRow& row) {
    const ShopDataPtr good = ReadGood(row);
    // The default goods are put in by plain assignment after the rows, and would silently replace
    // a row with the same id.
    if (good->id == kDefaultAvatarId || good->id == kDefaultAvatarSprite || good->id == kDefaultBgmId) {
      throw TableError("its id is that of a default good");
    }
    TableRow::Add(shopDatas, good->id, good);

    if (good->saleType == SaleType::ICON) iconDatas[good->id] = ItemOf(*good);
    if (good->saleType == SaleType::BGM) bgmDatas[good->id] = ItemOf(*good);
    // The very record that shopDatas holds, unlike the items for pictures, avatars and music,
    // which are copies.
    if (good->saleType == SaleType::GOLD) goldStoreDatas[good->id] = good;
    if (good->saleType == SaleType::PIC) {
      const CountryDataPtr country = countryDatas.Find(good->countryId);
      if (!country) throw TableError("its country is not in the table of countries");
      // This writes into the country's record, so loading the countries again without the shop
      // would undo it. If a country has several pictures in use, the last row wins.
      if (good->isCurUse) country->initPicId = country->curPicId = good->iconId;
      picDatas[good->id] = ItemOf(*good);
    }
  });

  // A default item is owned and selected from the start. Its bare ShopData lets a lookup by id in
  // shopDatas find it as well.
  const auto addDefault = [this](RecordMap<std::string, ItemData>& items, const char* id, const char* icon) {
    items[id] = Share(ItemData{.id = id, .iconId = icon, .isSelect = true, .isOwn = true});
    shopDatas[id] = Share(ShopData{.id = id});
  };
  addDefault(iconDatas, kDefaultAvatarId, kDefaultAvatarSprite);
  // The same avatar again under its sprite's name, so either id finds it.
  addDefault(iconDatas, kDefaultAvatarSprite, kDefaultAvatarSprite);
  addDefault(bgmDatas, kDefaultBgmId, "");
}

void GameTables::LoadSouvenirJson(const Source& source) {
  souvenirDatas.clear();
  ReadRows(source, Table::SouvenirConfig, [this](const TableRow& row) {
    const std::string id = row.Text("Id");
    row.IsNull("Icon");  // It must be there, although the id is what names the sprite.
    // Title and description stay as the row gives them, whereas those of achievements are
    // translated while loading.
    TableRow::Add(souvenirDatas, id,
                  Share(SouvenirData{.id = id,
                                     .iconId = id,
                                     .title = row.Text("TitleLanguageId"),
                                     .des = row.Text("DescribeLanguageId"),
                                     .countryId = row.As<CountryEnum>("CountryId")}));
  });
}

void GameTables::LoadAchievenmentJson(const Source& source) {
  achievementDatas.clear();
  ReadRows(source, Table::AchievementConfig, [this](const TableRow& row) {
    const auto task = Share(AchievementData{.id = row.Text("TaskId"),
                                            .type = row.As<AchievementType>("TaskAFF"),
                                            .titleId = row.Translated("TaskTitleLanguageId"),
                                            .desId = row.Translated("TaskDesLanguageId"),
                                            .iconId = row.Text("TaskIcon"),
                                            .pogressMax = row.Int("TaskPorgressMax"),
                                            .rewardedType = row.As<RewardedType>("RewrdedType"),
                                            .rewDes = text::kNoDescription,
                                            .rewarded = row.Text("Rewarded")});
    // Any other type of reward leaves the title at its default.
    if (task->rewardedType == RewardedType::Souever) task->rewTitle = text::kASouvenir;
    if (task->rewardedType == RewardedType::Gold) task->rewTitle = text::kABagOfGold;
    TableRow::Add(achievementDatas, task->id, task);
  });
}

void GameTables::LoadLevelJson(const Source& source) {
  levelDatas.clear();
  handbookDatas.clear();
  LoadLevelBlockJson(source);

  LevelCounter counter;
  ReadRows(source, Table::LevelConfig, [&](const TableRow& row) {
    const LevelDataPtr level = ReadLevel(row);
    // The first level is known by its country not being in levelDatas yet. The next line adds the
    // country, so asking after it would find no first level at all.
    counter.Place(*level, !levelDatas.contains(level->countryId));
    TableRow::Add(levelDatas[level->countryId], level->levelId, level);
    if (level->levelType != LevelType::NORMAL) return;

    // The index is the position among all the country's levels, the name the number among the
    // normal ones. For the rows normal, special, special, normal, the last has index 3 and name
    // "2".
    level->handbookData = Share(HandbookData{.id = level->levelId,
                                             .index = counter.position,
                                             .levelName = std::to_string(counter.normals),
                                             .hdId = "hd_" + level->picId,
                                             .pixId = "pix_" + level->picId,
                                             .title = row.Translated("PicTitle"),
                                             .des = row.Translated("PicDes")});
    // The list and the level share this record. The list runs through all countries in table
    // order.
    handbookDatas.push_back(level->handbookData);
  });
}

void GameTables::LoadLevelBlockJson(const Source& source) {
  blockDatas.clear();
  ReadRows(source, Table::LevelBolckConfig, [this](const TableRow& row) {
    // The price alone decides the lock: an area for 0 is open from the start, one for 500 is
    // locked.
    const int price = row.Int("GoldConsume");
    const auto area = Share(LevelBlockData{.countryId = row.As<CountryEnum>("CountryId"),
                                           .blockId = row.Int("BlockId"),
                                           .isLockBlock = price > 0,
                                           .unlockBlockGold = price,
                                           .blockPicId = "handbook_" + row.Text("PicId")});
    TableRow::Add(blockDatas[area->countryId], area->blockId, area);
  });
}

void GameTables::LoadVipRightJson(const Source& source) {
  vipRightDatas.clear();
  ReadRows(source, Table::VipRightConfig, [this](const TableRow& row) {
    // Reads the raw JSON with a fallback, so a number that is absent becomes -1 here instead of an
    // error.
    const auto number = [&row](const char* key) { return JsonExtension::TryGetInt(row.json(), key, -1); };
    TableRow::Add(vipRightDatas, number("Id"),
                  Share(VipRightData{.id = number("Id"),
                                     .type = number("Type"),
                                     .title = JsonExtension::TryGetString(row.json(), "Title"),
                                     .desc = JsonExtension::TryGetString(row.json(), "Desc"),
                                     .param = number("Param"),
                                     .enable = number("Enable")}));
  });
}

bool GameTables::IsPlayedToday(int levelId) {
  return engine::SettingsStore::GetInt(PlayedTodayKey(levelId)) == 1;
}

// The day is that of this call: a level begun before midnight and finished after it counts for the
// new day.
void GameTables::SetPlayedToday(int levelId) { engine::SettingsStore::SetInt(PlayedTodayKey(levelId), 1); }

// Gives the loaded map itself, not a copy, so changes to its records are seen by all who read
// them.
const RecordMap<int, LevelData>& GameTables::LevelsOf(CountryEnum country) const {
  return AtOrEmpty(levelDatas, country);
}

const RecordMap<int, LevelBlockData>& GameTables::BlocksOf(CountryEnum country) const {
  return AtOrEmpty(blockDatas, country);
}
