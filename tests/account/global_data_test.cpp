/*
 * Checks the game's data on the packaged tables: how levels are derived, how a broken table is
 * reported, and what the clock, the saved token and the chosen pictures do with odd values. The
 * last test follows the events of the user model. GameData initialises the singleton before each
 * test, and With supplies the same tables with one of them altered.
 */
#include "account/global_data.h"

#include <nlohmann/json.hpp>

#include "account/table_row.h"
#include "account/user_info_model.h"
#include "engine/storage/settings_store.h"
#include "platform/ads/ad_manager.h"
#include "protocol/envelope.pb.h"
#include "support/hosted_test.h"

namespace {

using testing::ElementsAre, testing::HasSubstr;

struct GameData : HostedTest {
  GameData() { EXPECT_TRUE(data().Init()); }

  static GlobalData& data() { return GlobalData::Instance(); }
  /// The packaged tables, one of them changed.
  static GameTables::Source With(std::string table, std::function<void(Json&)> change) {
    // Captures by value, because the source is called after With has returned.
    return [=](const std::string& name) -> std::optional<std::string> {
      Json rows = Json::parse(*GameTables::FromBundles(name));
      if (name == table) change(rows);
      // A change that sets the rows to null stands for a table that does not exist, which is how
      // the "missing" case below is made.
      return rows.is_null() ? std::nullopt : std::optional(rows.dump());
    };
  }
};

TEST_F(GameData, LevelsArePlacedAndNamedByTheirOrderInTheTable) {
  data().LoadTables(With("CountryLevelConfig", [](Json& rows) { rows[32]["IsUnlock"] = 0; }));
  const auto mexico = data().LevelsOf(CountryEnum::MOXIGE).records();
  EXPECT_EQ(mexico[0]->levelName, "教学1");
  EXPECT_EQ(mexico[3]->teachType, TeachType::TEACH2);
  EXPECT_EQ(mexico[3]->handbookData, nullptr);
  // Lessons don't count in the numbering: the fifth record comes after two of them, so it is level
  // 3.
  EXPECT_EQ(mexico[4]->levelName, "第3关");
  EXPECT_EQ(mexico[4]->rowId, 2);
  EXPECT_EQ(mexico[4]->handbookData->index, 4);
  // Watching the advert pays twice the gold of three stars.
  EXPECT_EQ(mexico[4]->adRewarded, 2 * mexico[4]->threeStarGold);
  EXPECT_EQ(mexico[12]->levelType, LevelType::SPECIAL);
  EXPECT_GT(mexico[12]->ground, 1);
  EXPECT_EQ(mexico[12]->rewardedDes, mexico[12]->specialLevelPassGolds.at(0));
  // The first area ends between these two records.
  EXPECT_EQ(mexico[15]->blockId, 1);
  EXPECT_EQ(mexico[16]->blockId, 2);

  const LevelDataPtr first = data().LevelsOf(CountryEnum::AIJI).records().front();
  EXPECT_EQ(std::tuple(first->levelName, first->rowId, first->blockId, first->isLock),
            std::tuple("第1关", 1, 1, false));
  EXPECT_TRUE(data().countryDatas.back().second->isStatic);
  EXPECT_TRUE(data().LevelsOf(CountryEnum::QAST).empty());
}

TEST_F(GameData, ABadTableIsNamedWithItsRowAndReplacesNothing) {
  // Each case holds a table, the damage done to it and a part of the expected complaint. Rows are
  // reported counting from one, so index 1 is "row 2" and index 12 is "row 13". Of two rows with
  // the same id, the later is blamed: row 3 repeats the id of row 1.
  const std::tuple<const char*, std::function<void(Json&)>, const char*> cases[] = {
      {"VipRightConfig", [](Json& rows) { rows = nullptr; }, "missing"},
      {"BlockGold", [](Json& rows) { rows = "text"; }, "not a JSON array"},
      {"CountryConfig", [](Json& rows) { rows[1]["CountryId"] = 5; }, "row 2"},
      {"StoreConfig", [](Json& rows) { rows[2]["Id"] = rows[0]["Id"]; }, "row 3"},
      {"StoreConfig", [](Json& rows) { rows[0]["Id"] = "-2"; }, "row 1"},
      {"SouvenirConfig", [](Json& rows) { rows[0].erase("Icon"); }, "\"Icon\" is missing"},
      {"AchievementConfig", [](Json& rows) { rows[0]["TaskAFF"] = "1.5"; }, "not a whole number"},
      {"CountryLevelConfig", [](Json& rows) { rows[12]["RewardedGold"] = nullptr; }, "row 13"},
  };
  // Comparing the pointer shows that a failed load has not even swapped the record for an equal
  // one.
  const CountryDataPtr before = data().countryDatas.Find(CountryEnum::MOXIGE);
  for (const auto& [table, change, complaint] : cases) {
    EXPECT_THAT([&] { data().LoadTables(With(table, change)); },
                testing::ThrowsMessage<TableError>(testing::AllOf(HasSubstr(table), HasSubstr(complaint))));
    EXPECT_EQ(data().countryDatas.Find(CountryEnum::MOXIGE), before);
  }
}

TEST_F(GameData, ALevelCountsAsPlayedOnlyUntilTheDayIsOver) {
  const auto isRepeat = [] {
    // Loads the data anew, since the flag is worked out then and would not follow the clock by
    // itself.
    data().ReInit();
    return data().LevelsOf(CountryEnum::MOXIGE).at(1002)->isRepeatComplete;
  };
  GameTables::SetPlayedToday(1002);
  EXPECT_TRUE(isRepeat());
  // More than a whole day, so midnight passes whatever hour the test starts at.
  Clock::SetNow(Clock::Now() + std::chrono::hours(25));
  EXPECT_FALSE(isRepeat());
}

TEST_F(GameData, AnUnknownClockTypeBecomesAQuarterOfAnHour) {
  // The stored types 0, 12 and -1 fall back to type 3. Types 3 and 11 count in steps of five
  // minutes, 3 * 300 = 900 and 11 * 300 = 3300 seconds, while type 2 is kept with its own value of
  // -60.
  for (const auto& [stored, type, seconds] :
       {std::tuple(0, 3, 900), {12, 3, 900}, {-1, 3, 900}, {2, 2, -60}, {11, 11, 3300}}) {
    data().SetCurClockType(stored);
    data().InitClock();
    EXPECT_EQ(std::pair(data().CurClockType(), data().CurClockTime), std::pair(type, seconds));
  }
}

TEST_F(GameData, APlainTokenMovesToTheProtectedStore) {
  EXPECT_FALSE(data().GetLoginData());
  // Writes the token where it lies unprotected; the first GetLoginData then moves it and deletes
  // this key.
  engine::SettingsStore::SetInt("loginSaveState", 1);
  engine::SettingsStore::SetString("token", "old");
  EXPECT_EQ(data().GetLoginData()->token, "old");
  EXPECT_FALSE(engine::SettingsStore::HasKey("token"));
  step();
  // After a restart the token can only come from the store, not from memory.
  restartEngine();
  EXPECT_EQ(data().GetLoginData()->token, "old");
  data().ClearLoginData();
  EXPECT_FALSE(data().GetLoginData());
}

TEST_F(GameData, AChoiceOfAGoodThatNoTableHasChangesNothing) {
  const CountryDataPtr mexico = data().countryDatas.at(CountryEnum::MOXIGE);
  // The old picture must stay selected when the new id is unknown, or the country would be left
  // with none.
  data().ResetCurUsePic(CountryEnum::MOXIGE, "3101", "9999", false);
  EXPECT_TRUE(data().picDatas.at("3101")->isSelect);
  data().ResetCurUsePic(CountryEnum::MOXIGE, mexico->curPicId, "3102", false);
  EXPECT_FALSE(data().picDatas.at("3101")->isSelect);
  // Choosing a picture also marks it as owned.
  EXPECT_TRUE(data().picDatas.at("3102")->isOwn);
  EXPECT_EQ(mexico->curPicId, "3102");

  UserInfoModel& user = UserInfoModel::Instance();
  // An avatar that is empty, zero or in no table reads back as "-1"; a known one is returned
  // unchanged.
  for (const auto& [stored, shown] : {std::pair("", "-1"), {"0", "-1"}, {"9999", "-1"}, {"1101", "1101"}}) {
    user.SetAvatar(stored);
    EXPECT_EQ(user.Avatar(), shown);
  }
}

TEST_F(GameData, TheServersAccountStateIsAnnouncedGroupByGroupWithAdvertsAlreadyOff) {
  std::vector<std::string> heard;
  const auto note = [&](std::string name) { return Bind(this, [&heard, name] { heard.push_back(name); }); };
  UserInfoModel& user = UserInfoModel::Instance();
  // Starts from a known state, before anyone listens, so that the VIP flag set below is a real
  // change.
  user.RefreshVIP(false);
  // Checked inside the handler, because the adverts must be off at the moment of the announcement
  // and not just afterwards.
  user.userVipChange += Bind(this, [] { EXPECT_FALSE(AdManager::Instance().IsEnable()); });
  // Subscribed in the reverse of the expected order, so the order heard can only come from the
  // model.
  user.userRocketChange += note("rockets");
  user.userAutoTagChange += note("bulbs");
  user.usergoldChange += note("gold");
  user.userVipChange += note("vip");

  protocol::UserOtherInfo info;
  info.set_vip(true);
  info.set_gold(100);
  user.RefreshUserOtherInfoData(info);
  // The false keeps this change quiet: "gold" is heard once, although the amount goes from 100 to
  // 70.
  user.AddGoldNum(-30, false);
  EXPECT_THAT(heard, ElementsAre("vip", "gold", "bulbs", "rockets"));
  EXPECT_EQ(user.GoldNum(), 70);
}

}  // namespace
