// Signing in, binding, the profile and friends.
#include <fstream>

#include "server/game/database.h"
#include "server/game/phone_codes.h"
#include "server/game/refusal.h"
#include "server/server_test.h"

namespace server {
namespace {

using namespace protocol;
using Accounts = ServerTest;

// Starts with 138, so it can't be one of the 139 numbers that fill the store of codes below.
const std::string kPhone = "13800000000";

// Gives the members of a login request in protobuf text form, without the braces. The code is put
// between single quotes as it is, so it must not contain one.
std::string PhoneLogin(const std::string& code) {
  return "loginType: LOGIN_BY_PHONE_CODE phoneNum: '" + kPhone + "' code: '" + code + "'";
}

// Each number that asks for a code is kept until it expires, so a peer asking for every number would have
// the server keep them all.
TEST(PhoneCodeBound, CodesAreKeptForSoManyNumbersAtMostAndThoseKeptStillWork) {
  PhoneCodes codes;
  for (size_t i = 0; i < PhoneCodes::kMostCodes; ++i) codes.Issue(fmt::format("139{:08}", i));
  // Turns the thrown Refusal into a value, with nullopt for a code that was issued, so that both
  // outcomes can be compared.
  const auto refusal = [&](const std::string& phone) -> std::optional<ErrorCode> {
    try {
      codes.Issue(phone);
      return std::nullopt;
    } catch (const Refusal& refused) {
      return refused.code;
    }
  };
  EXPECT_EQ(refusal(kPhone), ERROR_PHONE_SEND);
  // A number that already has a code may ask again even when the store is full, as it takes no new
  // place. Using that code frees its place, and the number refused before is then let in.
  const std::string again = codes.Issue("13900000001");
  codes.Use("13900000001", again);
  EXPECT_EQ(refusal(kPhone), std::nullopt);
}

TEST_F(Accounts, AGuestIsFoundAgainByTokenOrDeviceAndNeitherIsStored) {
  Win(1001);
  Win(1002);
  const std::string saved = token;
  // The server is stopped before its file is read.
  server.reset();
  std::ifstream file(folder.path() / "data/server.db");
  const std::string stored(std::istreambuf_iterator<char>(file), {});
  // Finding the nickname proves that the file holds readable account data; without that, the
  // missing token and device code would prove nothing.
  EXPECT_THAT(stored, testing::HasSubstr("旅行者100009"));
  EXPECT_THAT(stored,
              testing::Not(testing::AnyOf(testing::HasSubstr(saved), testing::HasSubstr("this-device"))));

  Restart();
  EXPECT_THAT(Login("loginType: LOGIN_BY_TOKEN token: '" + saved + "'").otherinfo(),
              Reads("gold: 130 guest: true autoTagNumber: 3 minRocket: 3"));
  // The token and the device lead to the same guest, whose two wins raised the gold from 100 to
  // 130. A different device starts a new guest at 100.
  EXPECT_EQ(Login("machineCode: 'this-device'").otherinfo().gold(), 130);
  EXPECT_EQ(Login("machineCode: 'another'").otherinfo().gold(), 100);
}

TEST_F(Accounts, ANewGuestIsATravellerInTheLanguageOfItsGame) {
  const std::string chinese = Login("machineCode: 'zh'").simpleinfo().nickname();
  EXPECT_THAT(chinese, testing::StartsWith("旅行者"));
  EXPECT_THAT(Login("machineCode: 'en' inEnglish: true").simpleinfo().nickname(),
              testing::StartsWith("Traveller"));
  // The language counts when the guest is created; a later sign-in from the same device in English
  // keeps the Chinese name.
  EXPECT_EQ(Login("machineCode: 'zh' inEnglish: true").simpleinfo().nickname(), chinese) << "named once";
}

TEST_F(Accounts, TheSeededPlayersOfAnOlderDataFolderTakeTheirNewNicknames) {
  const std::filesystem::path file = folder.path() / "older.db";
  {
    // Builds an older store out of a current one: the names are changed and the version is set
    // back to 1. The block closes the database, so the second opening is the one that upgrades it.
    Database older(file, true);
    older.Change("UPDATE players SET nick = 'Sample Omar' WHERE id = 100002");
    older.Change("UPDATE players SET nick = 'Omar' WHERE id = 100003");
    // With sample set to 0 this row counts as a real player's, so even a name that looks seeded
    // has to survive.
    older.Change("UPDATE players SET nick = 'Sample Ana', sample = 0 WHERE id = 100001");
    older.Change("PRAGMA user_version = 1");
  }
  Database database(file, true);
  EXPECT_EQ(database.Text("SELECT nick FROM players WHERE id = 100002"), "阿澈");
  EXPECT_EQ(database.Text("SELECT nick FROM players WHERE id = 100003"), "Omar") << "not a name of version 1";
  EXPECT_EQ(database.Text("SELECT nick FROM players WHERE id = 100001"), "Sample Ana") << "a player's own";
  EXPECT_EQ(database.Number("PRAGMA user_version"), 3);
}

TEST_F(Accounts, AnEmptiedOrFolderedStoreIsSetAsideAndSaid) {
  namespace fs = std::filesystem;
  const fs::path store = folder.path() / "data/server.db";
  const struct {
    // Captureless lambdas convert to this plain function pointer, so each case can carry its own
    // way of damaging the store.
    void (*damage)(const fs::path& store);
    const char* why;
  } cases[] = {{[](const fs::path& store) { fs::resize_file(store, 0); }, "it is empty"},
               {[](const fs::path& store) {
                  fs::remove(store);
                  // The entry inside makes the folder non-empty, so a plain remove of the path
                  // would fail.
                  fs::create_directories(store / "inside");
                },
                "it is not a file"}};
  // The number rises over both cases because the first damaged store is still there: the second
  // must be put beside it as ".damaged-2", not over it.
  for (int number = 1; const auto& [damage, why] : cases) {
    server.reset();
    damage(store);
    std::vector<std::string> said;
    server.emplace(Options{.dataDir = folder.path() / "data",
                           .assetsDir = folder.path() / "assets",
                           .console = [&said](const std::string& line) { said.push_back(line); }});
    const std::string aside = store.string() + ".damaged-" + std::to_string(number++);
    // Exactly one line is expected, naming both the reason and the path where the old store went.
    EXPECT_THAT(said,
                testing::ElementsAre(testing::AllOf(testing::HasSubstr(why), testing::HasSubstr(aside))));
    EXPECT_TRUE(fs::exists(aside)) << why;
    EXPECT_GT(fs::file_size(store), 0) << why;
    EXPECT_EQ(Login("machineCode: 'another'").otherinfo().gold(), 100);
  }
}

TEST_F(Accounts, AnUnknownTokenHasExpiredButReportsStillPass) {
  EXPECT_EQ(Try(REQUEST_LOGIN_C2S, "requestLogin { loginType: LOGIN_BY_TOKEN token: 'old' }"),
            ERROR_LOGIN_TOKEN_EXPIRED);
  token = "old";
  EXPECT_EQ(Try(REQUEST_USER_INFO_C2S), ERROR_LOGIN_TOKEN_EXPIRED);
  // A usage report is accepted even with a token that every other request here is refused for.
  EXPECT_EQ(Try(REPORT_USER_TRACK_C2S, "reportUserTrack { pageName: 'start' }"), kAccepted);
}

TEST_F(Accounts, APhoneCodeWorksOnceAndCannotBeGuessedAt) {
  const auto tryCode = [&](const std::string& code) {
    return Try(REQUEST_LOGIN_C2S, "requestLogin {" + PhoneLogin(code) + "}");
  };
  std::string code = PhoneCode(kPhone);
  // An empty code is wrong but doesn't use up the real one, which still works on the next line.
  EXPECT_EQ(tryCode(""), ERROR_CODE_CHECK_ERROR);
  EXPECT_EQ(tryCode(code), kAccepted);
  // The accepted login has spent the code, so the answer is "no code" and not "wrong code".
  EXPECT_EQ(tryCode(code), ERROR_CODE_CHECK_NULL);

  code = PhoneCode(kPhone);
  // Five wrong tries withdraw the code; after them even the right one is answered as if none had
  // been asked for.
  for (int i = 0; i < 5; ++i) tryCode("wrong");
  EXPECT_EQ(tryCode(code), ERROR_CODE_CHECK_NULL);
}

TEST_F(Accounts, APasswordIsSetWithAPhoneCode) {
  const auto tryPassword = [&](const std::string& password) {
    return Try(REQUEST_LOGIN_C2S, "requestLogin { loginType: LOGIN_BY_PHONE_PASSWORD phoneNum: '" + kPhone +
                                      "' md5Password: '" + password + "' }");
  };
  Login(PhoneLogin(PhoneCode(kPhone)));
  // The account exists but has no password yet, and an empty one must not match that.
  EXPECT_EQ(tryPassword(""), ERROR_LOGIN_PSWD);
  // The login has used up the first code, so the reset needs a fresh one.
  Ask(REQUEST_RESET_PSWD_C2S,
      "requestResetPswd { phoneNum: '" + kPhone + "' code: '" + PhoneCode(kPhone) + "' md5Password: 'abc' }");
  EXPECT_EQ(tryPassword("abd"), ERROR_LOGIN_PSWD);
  EXPECT_EQ(tryPassword("abc"), kAccepted);
}

TEST_F(Accounts, BindingPaysOnceAndMovesTheAccountOffTheDevice) {
  const auto bind = [&](const std::string& members) {
    return Ask(REQUEST_BIND_THIRD_ACCOUNT_C2S, "requestBindThirdAccount {" + members + "}")
        .requestbindthirdaccount();
  };
  EXPECT_THAT(bind("bindType: BIND_QQ openId: 'q'"),
              Reads("bindType: BIND_QQ theState: true bindHasHistory: false goId: 100"));
  // An account takes one QQ binding; a second id is refused, not swapped in.
  EXPECT_FALSE(bind("bindType: BIND_QQ openId: 'second'").thestate());
  EXPECT_FALSE(bind("bindType: BIND_PHONE phone: '" + kPhone + "' code: 'none'").thestate());
  EXPECT_TRUE(
      bind("bindType: BIND_PHONE phone: '" + kPhone + "' code: '" + PhoneCode(kPhone) + "'").thestate());
  // The gold is 200, not 300: the start of 100 plus one reward of 100, although both QQ and the
  // phone were bound.
  EXPECT_THAT(
      Login("loginType: LOGIN_BY_QQ openId: 'q'").otherinfo(),
      Reads(
          R"(gold: 200 finishBindPhone: true finishBindQQ: true phoneNum: "13800000000" autoTagNumber: 3 minRocket: 3)"));

  // The device no longer leads to the bound account, so signing in with it starts a new guest at
  // 100. That guest can't take 'q', which already has an account, and bindHasHistory says so.
  EXPECT_EQ(Login("machineCode: 'this-device'").otherinfo().gold(), 100);
  EXPECT_TRUE(bind("bindType: BIND_QQ openId: 'q'").bindhashistory());
  // The same openId under WeChat is a separate identity, and its new account takes the nickname
  // sent along.
  EXPECT_EQ(Login("loginType: LOGIN_BY_WECHAT openId: 'q' nickName: '小明'").simpleinfo().nickname(), "小明");
}

TEST_F(Accounts, AProfileChangesOnlyAsAWhole) {
  const auto change = [&](const std::string& members) {
    return Try(REQUEST_RESET_USER_INFO_C2S, "requestResetUserInfo { simpleInfo {" + members + "} }");
  };
  // The quote and the SQL words must end up as plain text in the nickname, which is read back
  // below.
  EXPECT_EQ(change("nickName: \"'); DROP--\" sex: SEX_MALE avatar: '-1'"), kAccepted);
  // The avatar is refused, and the nickname sent with it must be dropped too; the profile read at
  // the end still has the earlier name.
  EXPECT_EQ(change("nickName: 'Thief' avatar: '11'"), ERROR_WALLET_SKU_ERROR);
  EXPECT_EQ(change("nickName: '   '"), ERROR_PARAM_ERROR);
  EXPECT_EQ(change("nickName: '" + std::string(25, 'x') + "'"), ERROR_PARAM_ERROR);
  // Sending one member leaves the others alone: the nickname and sex set before are still there
  // afterwards.
  EXPECT_EQ(change("bgm: '-2'"), kAccepted);

  const SimpleUserInfo profile = Ask(REQUEST_USER_INFO_C2S).requestuserinfo().simpleinfo();
  EXPECT_EQ(profile.nickname(), "'); DROP--");
  EXPECT_EQ(profile.sex(), SEX_MALE);
}

TEST_F(Accounts, TheGuideIsRemembered) {
  const auto seen = [&] {
    return Ask(REQUEST_USER_ACTION_C2S, "requestUserAction { actions { type: ACTION_GUIDE } }")
        .requestuseraction()
        .actions(0)
        .finish();
  };
  EXPECT_FALSE(seen());
  Ask(REPORT_USER_ACTION_C2S, "reportUserAction { actions { action { type: ACTION_GUIDE } finish: true } }");
  EXPECT_TRUE(seen());
}

TEST_F(Accounts, TheRankingFollowsStarsAndFriends) {
  const auto ranking = [&](const std::string& type) {
    // The page number and size would leave nothing to show if they were obeyed; nine players come
    // back all the same.
    return Ask(REQUEST_USER_RANKING_C2S,
               "requestUserRanking { pageNum: 200 pageSize: 1 rankType: " + type + "}")
        .requestuserranking();
  };
  const auto add = [&](const std::string& id) {
    return Try(REQUEST_ADD_FRIEND_C2S, "requestAddFriend { userId: '" + id + "' }");
  };
  for (const int level : {1001, 1002, 1005}) Win(level);
  const auto world = ranking("RANKING_GLOBAL");
  ASSERT_EQ(world.rankinglist_size(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(world.rankinglist(i).index(), i + 1);
  EXPECT_EQ(world.currentuserranking().index(), 8);
  // Three levels were won, but the record counts two pictures and six stars.
  EXPECT_THAT(world.currentuserranking().record(), Reads("playTime: 120 starNumber: 6 mapNumber: 2"));

  const auto search = [&](const std::string& text) {
    return Ask(REQUEST_QUERY_FRIEND_C2S, "requestQueryFriend { userIdOrName: '" + text + "' }")
        .requestqueryfriend();
  };
  const auto found = search("的风");
  ASSERT_EQ(found.rankinglist_size(), 1);
  // The search matches part of a name, as in the line before, and ignores the case of Latin
  // letters.
  ASSERT_EQ(search("MANGO").rankinglist_size(), 1) << "a name is found whatever the case of its letters";
  const std::string passerby = found.rankinglist(0).userinfo().userid();
  EXPECT_EQ(add(passerby), kAccepted);
  EXPECT_EQ(add(passerby), ERROR_ALREADY_FRIEND);
  EXPECT_EQ(add(world.currentuserranking().userinfo().userid()), ERROR_FRIEND_NO_MYSELF);
  // The id is compared as a value; text that would be true as an SQL condition finds nobody.
  EXPECT_EQ(add("1 OR 1"), ERROR_USER_NULL);
  // The friend ranking lists the player as well as the one friend. The suggestions leave out both,
  // so seven of the nine players remain.
  EXPECT_EQ(ranking("RANKING_FRIEND").rankinglist_size(), 2);
  EXPECT_EQ(Ask(REQUEST_REFERRAL_FRIEND_LIST_C2S).requestreferralfriendlist().rankinglist_size(), 7);

  const std::string remove = "requestDeleteFriend { userId: '" + passerby + "' }";
  EXPECT_EQ(Try(REQUEST_DELETE_FRIEND_C2S, remove), kAccepted);
  // Deleting again is answered with an error, so the first deletion really removed the friend.
  EXPECT_EQ(Try(REQUEST_DELETE_FRIEND_C2S, remove), ERROR_NO_FRIEND);
}

TEST_F(Accounts, TheRankingReadsItsBestRowsWithoutSortingEveryPlayer) {
  Win(1001);
  // A second connection to the file the running server uses, so that the crowd can be added
  // without playing for each player.
  Database store(folder.path() / "data/server.db", false);
  // Fills the table up to the given number. The recursion starts at the present count and the
  // outer condition skips that first value: with 9 players and a target of 12 it inserts rows for
  // 10, 11 and 12.
  const auto crowdTo = [&](int players) {
    store.Change(
        "WITH RECURSIVE n(i) AS (SELECT COUNT(*) FROM players UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO players (id, nick, stars, pictures, play_time) "
        "SELECT 300000 + i, 'p' || i, i % 250, i % 90, i FROM n WHERE i > (SELECT COUNT(*) FROM players)",
        {int64_t{players}});
  };
  crowdTo(200'000);
  for (const std::string type : {"RANKING_GLOBAL", "RANKING_FRIEND"}) {
    const auto ranking = Ask(REQUEST_USER_RANKING_C2S, "requestUserRanking { rankType: " + type + " }");
    // The global list stops at 100 rows. The friend list holds just the player, who has no friends
    // here.
    EXPECT_EQ(ranking.requestuserranking().rankinglist_size(), type == "RANKING_GLOBAL" ? 100 : 1);
    // The player's own standing comes separately, so it is there even when the player is far below
    // the rows listed.
    EXPECT_TRUE(ranking.requestuserranking().has_currentuserranking());
  }
  // The ranking's order is the index's, so its best rows are read off it, not sorted out of every player.
  const auto plan = store.Query(
      "EXPLAIN QUERY PLAN SELECT id FROM players ORDER BY stars DESC, pictures DESC, play_time, id LIMIT "
      "100");
  ASSERT_EQ(plan.size(), 1u);
  // Column 3 of SQLite's query plan is its description. "TEMP B-TREE" appears there when rows have
  // to be sorted, which would mean that the index no longer matches the ORDER BY.
  EXPECT_THAT(plan[0].Text(3), testing::AllOf(testing::HasSubstr("players_by_standing"),
                                              testing::Not(testing::HasSubstr("TEMP B-TREE"))));
  const auto suggested = Ask(REQUEST_REFERRAL_FRIEND_LIST_C2S).requestreferralfriendlist();
  // Suggestions stop at 20 however many players there are, and their numbering starts at 1.
  ASSERT_EQ(suggested.rankinglist_size(), 20);
  EXPECT_EQ(suggested.rankinglist(0).index(), 1);
}

}  // namespace
}  // namespace server
