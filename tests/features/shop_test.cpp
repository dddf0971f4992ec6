/*
 * Plays the shop and the gold store as a signed-in player whose holdings start at kStart. A test
 * first arranges the balance or the server's next reply, then taps a good, confirms, and compares
 * the tip, the labels, the requests sent and the holdings. Replies and failures have to be
 * arranged before the tap or call that sends the request. Tips are closed between steps so that
 * each check reads a fresh one.
 */
#include "text/shop.h"

#include "features/shop/shop_node.h"
#include "features/shopper.h"
#include "text/common.h"
#include "text/platform.h"

namespace {

using protocol::REQUEST_BUY_SKU_C2S, protocol::REQUEST_RESET_USER_INFO_C2S;
using testing::IsEmpty, testing::SizeIs;

using Shop = Shopper;

TEST_F(Shop, SellsToolsForGoldWithACoinToSpare) {
  setHoldings({.gold = 12'345'678});
  open("btn_shop");
  EXPECT_EQ(textOf("ShopNode/goldNumText"), "9999999+");
  // The expected width is 180 + 96 = 276, and the capped text above has eight characters.
  EXPECT_EQ(find("ShopNode/goldBgRect")->rect().width(), 180 + 12 * 8);
  EXPECT_FALSE(isShown("ShopNode/8001"));
  lookAt("shop_tools");

  // A balance equal to the price is not enough.
  setHoldings({.gold = 270});
  tap("5001");
  expectTip(text::kGoToGoldStore);
  EXPECT_THAT(received(REQUEST_BUY_SKU_C2S), IsEmpty());

  setHoldings({.gold = 271});
  tap("5001");
  EXPECT_EQ(tipText(), Translate(text::kBuyForGoldQuestion, 270));
  confirm();
  expectTip(Translate(text::kGoodObtained) + good("5001").nameLanguageId);
  // The price of 270 leaves 1 of the 271 gold. The balance was set without tools, so the three
  // bulbs are what the purchase brought.
  EXPECT_EQ(clientHoldings(), (server::Holdings{.gold = 1, .bulbs = 3}));
  EXPECT_EQ(textOf("ShopNode/goldNumText"), "1");
  EXPECT_EQ(textOf("autoTagNumText"), Translate(text::kToolsHeld, 3));
  EXPECT_TRUE(isShown("5001/stateGold"));
}

TEST_F(Shop, PutsGoodsToUseAndRemembersThem) {
  open("btn_shop");
  tap("tabAvatars");
  for (const char* avatar : {"1101", "1102"}) {
    tap(avatar);
    confirm();
    expectTip(Translate(text::kGoodObtained) + good(avatar).nameLanguageId);
  }
  // A purchase also puts the good to use, so buying 1102 took 1101 off again.
  EXPECT_FALSE(isShown("1101/curUse"));
  lookAt("shop_avatars");
  tap("1101");
  tap("1101");
  // Two requests come from the purchases and one from the first tap on 1101. The second tap finds
  // it already in use and sends nothing.
  EXPECT_THAT(received(REQUEST_RESET_USER_INFO_C2S), SizeIs(3));

  tap("tabPictures");
  tap("3102");
  confirm();
  settle();
  closeTips();
  lookAt("shop_pictures");

  // Signing in again shows that the choices outlast the session and not just the open screen.
  signIn();
  open("btn_shop");
  tap("tabPictures");
  EXPECT_TRUE(isShown("3102/curUse") && isShown("3101/stateOwn") && !isShown("3101/curUse"));
  tap("tabAvatars");
  EXPECT_TRUE(isShown("1101/curUse") && isShown("1102/stateOwn") && !isShown("1102/curUse"));

  GlobalData::Instance().countryDatas.at(CountryEnum::AIJI)->isLock = true;
  tap("tabPictures");
  tap("3202");
  expectTip(text::kPictureOfLockedCountry);
}

TEST_F(Shop, CountsVideosAndSharesUntilTheyEarnTheGood) {
  open("btn_shop");
  tap("tabMusic");
  for (const int toGo : {2, 1}) {
    // With 2 to go the label reads 0/2, with 1 to go 1/2. The second video completes the count and
    // the tune becomes the background music.
    EXPECT_EQ(textOf("2002/stateAd"), fmt::format("{}/2", 2 - toGo));
    tap("2002");
    EXPECT_EQ(tipText(), Translate(text::kVideosToGo, toGo));
    confirm();
    waitFor("SimulatedVideo");
    waitUntilGone("SimulatedVideo");
    settle();
    closeTips();
  }
  EXPECT_EQ(UserInfoModel::Instance().BGM(), "2002");

  // A count that is no number must not pass for 0, which would unlock.
  protocol::Msg_S2C noCount;
  noCount.mutable_requestbuysku()->set_payment(protocol::PAY_5);
  // The server still serves this request and only its reply is replaced, so the share counts there
  // and one more is enough afterwards.
  answerNext(REQUEST_BUY_SKU_C2S, noCount);
  tap("2003");
  confirm();
  // Closing the panel is enough to count as a share here; no app has to be chosen.
  closeSharePanel();
  EXPECT_THAT(takeErrors(), SizeIs(1));
  expectTip(text::kReplyUnreadable);
  EXPECT_EQ(textOf("2003/stateShare"), "1/2");

  tap("2003");
  EXPECT_EQ(tipText(), Translate(text::kSharesToGo, 1));
  confirm();
  closeSharePanel();
  EXPECT_TRUE(isShown("2003/curUse"));
  // Videos and shares paid for both tunes, so gold and tools are untouched.
  EXPECT_EQ(clientHoldings(), kStart);
}

TEST_F(Shop, PreviewsOnePieceOfMusicAtATime) {
  open("btn_shop");
  tap("tabMusic");
  const auto first = get<engine::AudioSource>("2001"), second = get<engine::AudioSource>("2002");
  tap("2001/btnPlayClip");
  EXPECT_TRUE(first->isPlaying());
  tap("2002/btnPlayClip");
  EXPECT_TRUE(second->isPlaying() && !first->isPlaying());
  lookAt("shop_music");
  // Leaving the tab has to stop the preview, and coming back must show it as paused.
  tap("tabTools");
  tap("tabMusic");
  EXPECT_TRUE(!second->isPlaying() && isShown("2002/paused"));
}

TEST_F(Shop, APreviewEndsByItselfAndATunePutToUseWhileTheMusicIsOffSaysSo) {
  open("btn_shop");
  tap("tabMusic");
  const auto preview = get<engine::AudioSource>("2001");
  tap("2001/btnPlayClip");
  // The preview still plays after 15 seconds and must have ended by 21.
  runFor(15);
  EXPECT_TRUE(preview->isPlaying());
  runFor(6);
  EXPECT_TRUE(!preview->isPlaying() && isShown("2001/paused"));

  GlobalData::Instance().SetIsBgm(false);
  tap("2001");
  confirm();
  settle();
  EXPECT_EQ(tipText(), Translate(text::kGoodObtained) + good("2001").nameLanguageId) << "first the news";
  runFor(2);
  EXPECT_EQ(tipText(), Translate(text::kTuneWhileMusicOff));
  screenshot("shop_tune_while_music_off");
  closeTips();
  // The tune is owned by now, so there is no question and no news of a purchase, and the hint
  // about the music comes at once.
  tap("2001");
  settle();
  EXPECT_EQ(tipText(), Translate(text::kTuneWhileMusicOff));
}

TEST_F(Shop, SkipsUnknownGoodsAndSaysWhenTheListFails) {
  protocol::Msg_S2C list;
  // The unknown id comes first and 1105 last, so 1105 is marked only if the unknown one is skipped
  // without ending the loop.
  for (const int id : {424242, 6001, 5001, 1105}) {
    protocol::ShopInfo& info = *list.mutable_requestskulist()->add_shopinfo();
    info.set_skuids(id);
    info.set_isfave(true);
  }
  answerNext(protocol::REQUEST_SKU_LIST_C2S, list);
  open("btn_shop");
  EXPECT_TRUE(good("1105").isSaled && isShown("5001/stateGold"));

  traffic().FailNext(500, protocol::REQUEST_SKU_LIST_C2S);
  get<ShopNode>("ShopNode")->RequestSkuListC2S();
  expectTip(text::kGoodsNotLoaded);
}

TEST_F(Shop, TheGoldStoreSellsPacksForMoneyAndLeadsOnToTheShop) {
  GlobalData::Instance().goldStoreDatas.erase("6006");
  tap("MainNode/gold");
  settle();
  EXPECT_FALSE(isShown("pack6"));
  back();
  waitUntilGone("GoldStoreNode");
  // Loads the erased pack again, because pack6 is bought below.
  GlobalData::Instance().LoadShopJson();
  tap("MainNode/gold");
  lookAt("gold_store");
  EXPECT_EQ(textOf("pack2/btnBuy"), "¥6");

  tap("pack6/btnBuy");
  lookAt("gold_pay");
  tap("btn_wechatPay");
  // The choice of payment is gone as soon as a method is picked, before its dialog is answered.
  EXPECT_FALSE(isShown("payTip"));
  tap("SimulatedDialog/btnCancel");
  expectTip(text::kPayCancelled);
  EXPECT_EQ(clientHoldings(), kStart);

  // The first order is confirmed only after another has been placed.
  traffic().FailNext(protocol::ERROR_NORMAL, protocol::REQUEST_PAY_RESULT_C2S);
  for (const char* pack : {"pack2/btnBuy", "pack1/btnBuy"}) {
    tap(pack);
    tap("btn_aliPay");
    tap("SimulatedDialog/btnSucceed");
    settle();
    closeTips();
  }
  runFor(4);
  closeTips();
  // The start of 1000 plus 660 for pack2 and 100 for pack1. The extra seconds above leave time to
  // ask again for the result that failed.
  EXPECT_EQ(textOf("GoldStoreNode/goldNumText"), "1760");
  EXPECT_EQ(clientHoldings(), server().GetHoldings());

  tap("btnJumpShop");
  reach("ShopNode/5001");
}

}  // namespace
