// Levels, the shop, payments and rewards: nothing is granted or charged twice.
#include <fmt/format.h>

#include "server/server_test.h"

namespace server {
namespace {

using namespace protocol;
using namespace std::chrono;

class Play : public ServerTest {
 protected:
  // The country is fixed at 1, so a level such as 2001 makes a request whose two members disagree.
  int Start(int level) {
    return Try(REQUEST_START_GAME_C2S,
               fmt::format("requestStartGame {{ countryId: 1 gameLevel: {} }}", level));
  }
  int BuyLevel(int level) {
    return Try(REQUEST_UNLOCK_GAME_LEVEL_C2S,
               fmt::format("requestUnLockGameLevel {{ countryId: 1 gameLevel: {} }}", level));
  }
  int BuyArea(int area) {
    return Try(REQUEST_COUNTRY_PAGE_UNLOCK_C2S,
               fmt::format("requestCountryPageUnlock {{ countryId: 1 blockId: {} }}", area));
  }
  RequestGameLevelStatus_S2C Statuses() {
    return Ask(REQUEST_GAME_LEVEL_STATUS_C2S, "requestGameLevelStatus { countryId: 1 }")
        .requestgamelevelstatus();
  }
  Msg_S2C Buy(int sku, const char* payment = "PAY_5") {
    return Ask(REQUEST_BUY_SKU_C2S, fmt::format("requestBuySKU {{ skuId: {} payment: {} }}", sku, payment));
  }
  // `members` is put right after `advert_Operate_Type:`, so it must begin with a value of that
  // enum, such as FINISH, and may go on with further fields. A report of type 1 is acknowledged
  // but grants nothing; the default, 2, is the one that pays or opens something.
  Msg_S2C Watch(const std::string& members, int reportType = 2) {
    return Ask(
        REPORT_ADVERT_RECORD_C2S,
        fmt::format(
            "reportAdvertRecord {{ platform_Type: BAIDU machineCode: 'm' playType: SHOW_TYPE advertId: 'a' "
            "reportType: '{}' advert_Operate_Type: {} }}",
            reportType, members));
  }
  int Sign(const char* date) {
    return Try(REQUEST_SIGN_C2S, fmt::format("requestSign {{ dateTime: '{}' }}", date));
  }
  int Claim(int id) { return Try(REQUEST_GET_GIFT_C2S, fmt::format("requestGetGift {{ id: {} }}", id)); }
  // A reply without a common result reads as code 0 here, since protobuf gives the default for a
  // member that is not set.
  static int CodeOf(const Msg_S2C& reply) { return reply.commonresult().errorcode(); }
};

TEST_F(Play, LevelsOpenInOrderPastSpecialAndVipOnes) {
  EXPECT_EQ(Start(1002), ERROR_LEVEL_NO_ACTIVATE);
  EXPECT_EQ(Start(2001), ERROR_COUNTRY_OR_LEVEL_NULL);
  EXPECT_EQ(Win(1001), 0);
  EXPECT_EQ(Start(1002), kAccepted);
  EXPECT_EQ(Start(1003), ERROR_LEVEL_NO_ACTIVATE);
  Win(1002);
  EXPECT_EQ(Start(1004), ERROR_VIP_ONLY);
  EXPECT_EQ(Start(1006), ERROR_LEVEL_NO_ACTIVATE);
  // Winning 1002 opens 1005 as well, because neither the special 1003 nor 1004, which needs VIP,
  // holds up the ordinary level behind them. The first level still closed, and so the one offered
  // for gold, is 1006.
  EXPECT_EQ(Statuses().unlocklevels(0).gamelevel(), 1006);

  // What was open without VIP stays open with it, and is not offered for gold.
  server->SetHoldings({.vip = true});
  EXPECT_EQ(Statuses().unlocklevels(0).gamelevel(), 1006);
  for (const int level : {1005, 1004, 1003}) EXPECT_EQ(Start(level), kAccepted) << level;
}

// Levels pay 10, 20 or 30 gold by stars at each win, but the special 1003 pays its 70 only the
// first time. The tutorial 1001 pays nothing.
TEST_F(Play, ASettlementPaysOnceAndKeepsTheBestStars) {
  Win(1001);
  EXPECT_EQ(Win(1002, 2), 20);
  EXPECT_EQ(Win(1002, 1), 10);
  EXPECT_THAT(Statuses().statuslist(1),
              Reads("gameLevel: 1002 maxStar: 2 success: true hasSuccessPlay: true"));
  EXPECT_EQ(Win(1003), 70);
  EXPECT_EQ(Win(1003), 0);

  // Records are numbered from 1 in the order of the starts. The five wins above used up 1 to 5, so
  // record 2 is already settled and the next start makes record 6.
  const auto settle = [&](int record, int stars) {
    return Try(REPORT_GAME_SETTLE_C2S,
               fmt::format("reportGameSettle {{ recordId: {} star: {} success: true }}", record, stars));
  };
  EXPECT_EQ(settle(2, 3), ERROR_REPORT_GAME_SETTLE_TIME);
  Start(1002);
  // Four stars are out of range. The refusal must leave record 6 open and the gold as it was: 100
  // + 20 + 10 + 70 = 200.
  EXPECT_EQ(settle(6, 4), ERROR_PARAM_ERROR);
  EXPECT_EQ(Gold(), 200);
  Login("machineCode: 'another'");
  // Record 6 is still unsettled, so what refuses it now is that another player started it.
  EXPECT_EQ(settle(6, 3), ERROR_REPORT_GAME_SETTLE_TIME);
}

TEST_F(Play, GoldOpensOnlyTheOfferedLevelAndTheNextArea) {
  EXPECT_THAT(Statuses(), Reads("unLockLevels { gameLevel: 1002 gold: 100 }"));
  EXPECT_EQ(BuyLevel(1005), ERROR_LEVEL_NO_ACTIVATE);
  // The 100 gold of the new guest are just enough for this level and leave nothing, so the next
  // purchase fails for want of gold.
  EXPECT_EQ(BuyLevel(1002), kAccepted);
  EXPECT_EQ(BuyLevel(1002), ERROR_ALREADY_BUY);
  EXPECT_EQ(BuyLevel(1003), ERROR_WALLET_GOLD_NOT_ENOUGH);
  EXPECT_EQ(Win(1002), 30);

  // 1003 and 1004 are left out: the first would pay 70 and upset the sum below, and the second
  // needs VIP.
  for (int level = 1005; level <= 1016; ++level) Win(level);
  EXPECT_EQ(Start(1017), ERROR_LEVEL_NO_ACTIVATE);
  // Area 3 costs only 1 gold in the table, so it is the order of the areas that refuses it and not
  // the price.
  EXPECT_EQ(BuyArea(3), ERROR_LEVEL_NO_ACTIVATE);
  EXPECT_EQ(BuyArea(2), kAccepted);
  EXPECT_EQ(BuyArea(2), ERROR_ALREADY_BUY);
  EXPECT_EQ(Start(1017), kAccepted);
  // Thirteen levels were won with three stars, 1002 and the twelve from 1005 to 1016. That is 390
  // gold, less 300 for the area, from a balance of 0.
  EXPECT_EQ(Gold(), 13 * 30 - 300);
  EXPECT_THAT(
      Ask(REQUEST_COUNTRY_PAGE_DATA_C2S, "requestCountryPageData { countryId: 1 }").requestcountrypagedata(),
      Reads("countryId: 1 countryPageData { blockId: 1 isUnlock: true } countryPageData { blockId: 2 "
            "isUnlock: true } "
            "countryPageData { blockId: 3 isUnlock: false }"));
}

TEST_F(Play, VideosOpenASpecialLevelAndPayOnceALevel) {
  const std::string finish = "FINISH countryId: 1 gameLevel: 1002";
  Win(1001);
  // 1002 is open but not yet won, so there is no reward for a video to add to.
  EXPECT_EQ(CodeOf(Watch(finish)), ERROR_ADV_TYPE_CONFIG_UNLIKE);
  Win(1002);
  EXPECT_TRUE(Watch(finish, 1).commonresult().success());
  // Record 2 is the win of 1002. The video adds 60 to the 30 which that win paid, so 100 + 30 + 60
  // = 190.
  EXPECT_EQ(Watch("FINISH recordId: 2").reportadvertrecord().gold(), 60);
  // This report names the level where the one before named the record. Both lead to the same
  // level, which has had its video.
  EXPECT_EQ(CodeOf(Watch(finish)), ERROR_ACHIEVEMENT_GIFT_GET);
  EXPECT_EQ(Gold(), 190);

  Start(1003);
  // The status list counts from 0, so entry 2 is level 1003 and entry 1 is 1002. For 1003,
  // `success` turns true through the video alone, without a win.
  EXPECT_FALSE(Statuses().statuslist(2).success());
  EXPECT_TRUE(Watch("UNLOCK countryId: 1 gameLevel: 1003").reportadvertrecord().success());
  EXPECT_TRUE(Statuses().statuslist(2).success());
  EXPECT_TRUE(Statuses().statuslist(1).islookadv());
}

TEST_F(Play, EachGoodIsEarnedInItsOwnWay) {
  // One more than the avatar's price of 100, because a balance equal to it is not enough for
  // goods.
  server->SetHoldings({.gold = 101});
  EXPECT_TRUE(Buy(11).has_requestbuysku());
  EXPECT_EQ(Gold(), 1);
  EXPECT_EQ(CodeOf(Buy(11)), ERROR_WALLET_SKU_FINISH_BUY);
  EXPECT_EQ(CodeOf(Buy(32)), ERROR_WALLET_GOLD_NOT_ENOUGH);
  // 21 is earned by videos and 61 is sold for money, so gold buys neither. The other two are not
  // rows of the store table.
  for (const int sku : {21, 61, -1, 999}) EXPECT_EQ(CodeOf(Buy(sku)), ERROR_WALLET_SKU_ERROR) << sku;
  EXPECT_EQ(CodeOf(Watch("STORE storeId: 32")), ERROR_ADV_TYPE_CONFIG_UNLIKE);

  // Good 12 needs two requests and no gold. The reply tells how many are left, and at 0 the good
  // is owned.
  EXPECT_EQ(Buy(12).requestbuysku().surplusnum(), "1");
  EXPECT_EQ(Buy(12).requestbuysku().surplusnum(), "0");
  EXPECT_EQ(Watch("STORE storeId: 21").reportadvertrecord().storenumber(), 1);
  // Only goods that are owned or begun are listed. 31 is owned from the start by the table, 21 has
  // one of its two videos, and 32, which was refused twice, is missing.
  EXPECT_THAT(
      Ask(REQUEST_SKU_LIST_C2S).requestskulist(),
      Reads("shopInfo { skuIds: 11 surplusNum: 0 isFave: true } shopInfo { skuIds: 12 surplusNum: 0 isFave: "
            "true } "
            "shopInfo { skuIds: 21 surplusNum: 1 } shopInfo { skuIds: 31 surplusNum: 0 isFave: true }"));
}

TEST_F(Play, ABalanceEqualToThePriceBuysToolsAndLevelsButNoGoodsAndNoCountry) {
  const struct {
    const char* name;
    int price;
    std::function<int()> buy;
    int answer;
  } cases[] = {
      {"an avatar", 100,
       [&] { return Try(REQUEST_BUY_SKU_C2S, "requestBuySKU { skuId: 11 payment: PAY_5 }"); },
       ERROR_WALLET_GOLD_NOT_ENOUGH},
      {"a country", 60,
       [&] { return Try(REQUEST_UNLOCK_COUNTRY_INFO_C2S, "requestUnlockCountryInfo { countryId: 2 }"); },
       ERROR_WALLET_GOLD_NOT_ENOUGH},
      {"a rocket", 20,
       [&] { return Try(REQUEST_BUY_SKU_C2S, "requestBuySKU { skuId: 8002 payment: PAY_5 }"); }, kAccepted},
      {"a level", 100, [&] { return BuyLevel(1002); }, kAccepted},
  };
  // The balance is set to the exact price each time. A refusal must leave it whole, and an
  // acceptance must take it down to 0.
  for (const auto& [name, price, buy, answer] : cases) {
    SCOPED_TRACE(name);
    server->SetHoldings({.gold = price});
    EXPECT_EQ(buy(), answer);
    EXPECT_EQ(Gold(), answer == kAccepted ? 0 : price);
  }
}

TEST_F(Play, ToolsAreBoughtAndSpent) {
  const char* use = "requestUseAutoTag { goodType: AUTO_ROCKET }";
  server->SetHoldings({.gold = 45, .bulbs = 1});
  // No rockets were set, so there is nothing to use, and the one bulb must not be taken in their
  // place.
  EXPECT_EQ(Try(REQUEST_USE_AUTO_TAG_C2S, use), ERROR_AUTO_TAG_NUM_NO);
  // A purchase costs 20 gold and brings 5 rockets. The first two take 45 down to 5 and the third
  // is refused, which leaves 10 rockets, 9 after the use.
  for (int i = 0; i < 3; ++i) Buy(8002);
  EXPECT_THAT(Ask(REQUEST_USE_AUTO_TAG_C2S, use).requestuseautotag(),
              Reads("goodType: AUTO_ROCKET number: 9"));
  EXPECT_EQ(server->GetHoldings(), (Holdings{.gold = 5, .bulbs = 1, .rockets = 9}));
}

TEST_F(Play, AnOrderIsCreditedOnceWhenItIsReportedPaid) {
  const auto pay = [&](const std::string& id) {
    return Http("POST", server->Url() + "/pay/notify", "order=" + id).status;
  };
  const RequestBuySKU_S2C pack = Buy(61, "PAY_1").requestbuysku();
  EXPECT_THAT(pack.info(), testing::HasSubstr(R"("prepayid":")" + pack.orderid()));
  SocketClient socket(server->SocketPort());
  // The poll carries the token, which also ties this socket to the player. The VIP alert further
  // down comes by that tie.
  const Msg_C2S poll =
      Envelope(REQUEST_PAY_RESULT_C2S, "requestPayResult { orderId: '" + pack.orderid() + "' }", token);
  socket.Send(poll);
  EXPECT_THAT(socket.Receive()->requestpayresult(),
              Reads("c2s { orderId: \"" + pack.orderid() + "\" } paySuccess: false"));

  EXPECT_EQ(pay("unknown"), 404);
  // A payment service may report the same order again. The second report is answered like the
  // first, but the 600 gold are added once: 100 + 600 = 700.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pay(pack.orderid()), 200);
  socket.Send(poll);
  EXPECT_TRUE(socket.Receive()->requestpayresult().paysuccess());
  EXPECT_EQ(Gold(), 700);

  pay(Buy(-1, "PAY_2").requestbuysku().orderid());
  // The alert is pushed by the payment itself, with no poll sent. Had the gold pack pushed
  // something too, it would turn up here first.
  EXPECT_EQ(socket.Receive()->protoid(), NEW_VIP_ALERT_S2C);
  EXPECT_EQ(Gold(), 700 + Ask(REQUEST_VIP_INFO_C2S, "requestVipInfo {}").requestvipinfo().parameter());
  EXPECT_EQ(CodeOf(Buy(-1, "PAY_2")), ERROR_VIP_BUY_FINISH_LIFELONG);
}

TEST_F(Play, RedeemCodesWorkOnce) {
  const auto redeem = [&](const std::string& code) {
    return Ask(REQUEST_CDK_C2S, "requestCdk { cdkCode: '" + code + "' }");
  };
  // Spaces around a code and its case do not count, so this is the same code as the refused one
  // below.
  EXPECT_THAT(redeem(" welcome ").requestcdk(), Reads(R"(cdkType: GOLD cdkValue: "500")"));
  EXPECT_EQ(CodeOf(redeem("WELCOME")), ERROR_CDK_USE);
  EXPECT_EQ(CodeOf(redeem("LASTYEAR")), ERROR_CDK_PAST);
  EXPECT_EQ(CodeOf(redeem("NOPE")), ERROR_CODE_NONENTITY);
  EXPECT_EQ(redeem("PELMORAVIP").requestcdk().cdktype(), VIP);
  const int promised = Ask(REQUEST_VIP_INFO_C2S, "requestVipInfo {}").requestvipinfo().parameter();
  // 100 at the start and 500 from the first code make 600, and VIP adds the gold that its own info
  // promises. Bulbs and rockets stay at 3, so the refused codes gave nothing.
  EXPECT_EQ(server->GetHoldings(), (Holdings{600 + promised, true, 3, 3}));
}

TEST_F(Play, SignInIsForTodayAndWithVipForYesterday) {
  // The fixture's today is 27 February, so this asks for tomorrow.
  EXPECT_EQ(Sign("2026-02-28"), ERROR_DONT_SIGN_TIME);
  EXPECT_EQ(Sign("2026-02-27"), kAccepted);
  EXPECT_EQ(Sign("2026-02-27"), ERROR_ALREADY_SIGN);
  EXPECT_TRUE(Ask(REQUEST_USER_INFO_C2S).requestuserinfo().otherinfo().signstate());
  EXPECT_EQ(Gold(), 150);

  server->SetDate(2026y / March / 5);
  EXPECT_EQ(Sign("2026-03-04"), ERROR_DONT_SIGN_TIME);
  // The new holdings name only VIP, so the bulbs counted below come from the sign-ins alone.
  server->SetHoldings({.vip = true});
  EXPECT_EQ(Sign("2026-03-03"), ERROR_DONT_SIGN_TIME);
  EXPECT_EQ(Sign("2026-03-04"), kAccepted);
  EXPECT_EQ(Sign("2026-03-05"), kAccepted);
  EXPECT_EQ(server->GetHoldings().bulbs, 2);
  // The avatar was the gift of 5 March. A gift counts as owned, so the shop will not sell it
  // again.
  EXPECT_EQ(CodeOf(Buy(11)), ERROR_WALLET_SKU_FINISH_BUY);
  EXPECT_THAT(
      Ask(REQUEST_SIGN_RECORD_C2S).requestsignrecord().dates(6),
      Reads(R"(dateTime: "2026-03-05" finishSign: true goodType: AUTO_AVATAR goodId: 11 goodCount: 1)"));

  // The record shows fixed blocks of seven days and not the last seven. 27 February to 5 March is
  // one block, 6 March opens the next, and 26 February is the last day of the block from the 20th.
  for (const auto& [today, first] :
       {std::pair(2026y / March / 6, "2026-03-06"), {2026y / February / 26, "2026-02-20"}}) {
    server->SetDate(today);
    EXPECT_EQ(Ask(REQUEST_SIGN_RECORD_C2S).requestsignrecord().dates(0).datetime(), first);
  }
}

TEST_F(Play, AchievementsAreClaimedOnce) {
  const auto waiting = [&] {
    return Ask(REQUEST_ACHIEVEMENTS_STATUS_C2S).requestachievementsstatus().hasunreceivereward();
  };
  Win(1001);
  Win(1001);
  EXPECT_TRUE(waiting());
  // The tutorial was won twice with three stars, but its stars do not count towards the three that
  // 91 asks for.
  EXPECT_EQ(Claim(91), ERROR_ACHIEVEMENT_NO_FINISH);
  EXPECT_EQ(Claim(90), kAccepted);
  EXPECT_EQ(Claim(90), ERROR_ACHIEVEMENT_GIFT_GET);
  EXPECT_FALSE(waiting());

  Win(1002);
  EXPECT_EQ(Claim(91), kAccepted);
  // The 25 are the gift of 90 and the 30 are the win of 1002. The gift of 91 is souvenir 71 and no
  // gold.
  EXPECT_EQ(Gold(), 100 + 25 + 30);
  // The play time adds up all three wins at 40 each, while the tutorial is left out of the stars
  // and the pictures.
  EXPECT_THAT(Ask(REQUEST_COUNTRY_INFO_C2S, "requestCountryInfo { countryId: 1 }").requestcountryinfo(),
              Reads("record { playTime: 120 starNumber: 3 mapNumber: 1 } isLight: false souvenirIds: 71 "
                    "isCanLight: false"));
}

TEST_F(Play, EachAchievementCountsItsOwnThing) {
  // 1002 is won twice to tell pictures from wins. The pictures are 1002, 1005 and 2001, while the
  // wins in country 1 are five, with the tutorial, the repeat and the special among them.
  for (const int level : {1001, 1002, 1002, 1003}) Win(level);
  server->SetDate(2026y / February / 28);
  for (const int level : {1005, 2001}) Win(level, 2);

  const Msg_S2C reply = Ask(REQUEST_ACHIEVEMENTS_LIST_C2S);
  std::vector<int> counts;
  for (const auto& entry : reply.requestachievementslist().achievementdata())
    counts.push_back(entry.currentwinnumber());
  // Tutorials, stars (held at their goal), pictures, three-star pictures, specials, wins in Mexico, days.
  EXPECT_THAT(counts, testing::ElementsAre(1, 3, 3, 1, 1, 5, 2));
}

TEST_F(Play, ACountryTakesItsOwnPicturesAndIsLitWhenComplete) {
  const auto change = [&](const std::string& members) {
    return Try(REPORT_RESET_COUNTRY_INFO_C2S, "reportResetCountryInfo {" + members + "}");
  };
  // Picture 32 belongs to country 1 but is not owned. 31 is owned, but belongs to country 1 and so
  // does not suit country 2.
  EXPECT_EQ(change("countryId: 1 picture: '32'"), ERROR_WALLET_SKU_ERROR);
  EXPECT_EQ(change("countryId: 2 picture: '31'"), ERROR_PARAM_ERROR);
  EXPECT_EQ(change("countryId: 1 picture: '31'"), kAccepted);
  EXPECT_THAT(Ask(REQUEST_UNLOCK_COUNTRY_LIST_C2S).requestunlockcountrylist(),
              Reads(R"(countryList { countryId: 1 countryPicture: "31" } countryList { countryId: 2 })"));

  EXPECT_EQ(change("countryId: 2 switchLight: 'enable'"), ERROR_ENABLE_PELMORA_NUM_NO);
  // 2001 is the one level of country 2, so a single win completes it and the light may be switched
  // on.
  Win(2001);
  EXPECT_EQ(change("countryId: 2 switchLight: 'enable'"), kAccepted);
  EXPECT_TRUE(
      Ask(REQUEST_COUNTRY_INFO_C2S, "requestCountryInfo { countryId: 2 }").requestcountryinfo().islight());
}

}  // namespace
}  // namespace server
