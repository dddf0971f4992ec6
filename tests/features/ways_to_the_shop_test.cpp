// The screens that send a player off to buy something, and what they show when the player is back.
#include "features/shopper.h"
#include "puzzle/play/game_node.h"
#include "support/player.h"
#include "text/platform.h"
#include "text/vip.h"
#include "world/shop_tab.h"

namespace {

// Steps for going to the shop or the gold store and back. Each expects its screen to be open
// already.
struct WaysToTheShop : Shopper {
  void buy(const std::string& id) {
    tap("ShopNode/" + id);
    confirm();
    settle();
    closeTips();
  }
  // Returns without waiting for the result, because one caller expects the gold and another a
  // failed payment.
  void payFor(const std::string& pack) {
    tap(pack + "/btnBuy");
    tap("btn_wechatPay");
    tap("SimulatedDialog/btnSucceed");
  }
  void leave(const std::string& screen) {
    // A tip left open would still be there for the next check of a tip.
    closeTips();
    tap(screen + "/header/btnClose");
    waitUntilGone(screen);
  }
};

TEST_F(WaysToTheShop, ACountrysCardWearsThePictureBoughtForIt) {
  tap("MOXIGE/btn_pic");
  // The picture is not owned yet, so choosing it asks first and then leads to the shop.
  tap("changePicTip/3102/pic");
  confirm();
  buy("3102");
  leave("ShopNode");
  EXPECT_EQ(textOf("MOXIGE/desText"), good("3102").des);
  tap("MOXIGE/btn_pic");
  waitFor("changePicTip/3102/select");
  EXPECT_FALSE(isShown("changePicTip/3101/select"));
}

TEST_F(WaysToTheShop, APictureChooserOpensTheShopAtThePicturesOfItsCountry) {
  OpenShopAt(ShopTab::Pictures, CountryEnum::YINDU);
  waitFor("contentPic_YINDU");
  settle();
  screenshot("shop_pictures_of_india");
  const Rect view = find("ShopNode/pictures")->rect().worldBounds();
  const Rect india = find("contentPic_YINDU")->rect().worldBounds();
  // The y axis points up, so max.y is the top edge and one unit less lies just inside the shelf.
  EXPECT_TRUE(view.Contains({india.center().x, india.max.y - 1})) << "the top of its shelf is in view";
  EXPECT_GT(find("contentPic_MOXIGE")->rect().worldBounds().min.y, view.max.y) << "Mexico's is out of view";
  leave("ShopNode");

  // The country asked for holds for one opening only. Without one, the list must start at Mexico
  // again and not stay where it was.
  OpenShopAt(ShopTab::Pictures);
  settle();
  EXPECT_TRUE(view.Contains(find("contentPic_MOXIGE")->rect().worldBounds().center())) << "once";
}

TEST_F(WaysToTheShop, ABoardWaitsWhileGoldAndToolsAreBought) {
  WinLevelsBefore(*this, 1002);
  EnterLevel(*this, 1002);
  const Ref<GameNode> screen = WaitForBoard(*this);
  // With neither tools nor gold, tapping the tool has to lead to the gold store.
  setHoldings({});
  tap("autoTag");
  confirm();
  payFor("pack2");
  settle();
  expectTip(text::kPaySucceeded);
  tap("btnJumpShop");
  buy("5001");
  leave("ShopNode");
  // The gold store still lies over the board, so closing the shop alone must not resume the game.
  EXPECT_TRUE(screen->isPause);
  leave("GoldStoreNode");
  EXPECT_FALSE(screen->isPause);
  // The pack brought 660 gold and the tool cost 270, which leaves 390.
  EXPECT_EQ(clientHoldings(), (server::Holdings{.gold = 390, .bulbs = 3}));
  SolveBoard(*this);
  waitFor("completeTip");
}

TEST_F(WaysToTheShop, AVipLevelOpensForWhoeverJoinsFromItsGuide) {
  WinLevelsBefore(*this, 1028);
  EnterCountry(*this);
  // The guide to the handbook is dealt with first, before a level is tapped.
  tap("handBookGuideObj/btn_handbook");
  tap("handbookTip/btnBack");
  // Only taps the level, since the guide opens in its place. The same level is entered at the end,
  // once the player is a member.
  TapLevel(*this, 1028);
  EXPECT_EQ(textOf("VipBuyGuideTipNode/title"), Translate(text::kVipGuideLevel));
  tap("unLockBtn");
  tap("btnCDKY");
  type("cdkInput", "PELMORAVIP");
  tap("btnExchange");
  waitFor("overLock");
  leave("VipNode");
  EnterLevel(*this, 1028);
}

TEST_F(WaysToTheShop, APaymentThatIsNeverConfirmedArrivesWithTheNextLogin) {
  // Enough failures that the game stops asking and reports the payment as failed.
  for (int poll = 0; poll < 4; ++poll)
    traffic().FailNext(protocol::ERROR_NORMAL, protocol::REQUEST_PAY_RESULT_C2S);
  tap("MainNode/gold");
  payFor("pack1");
  runUntil([this] { return tipText() == Translate(text::kPayFailed); });
  EXPECT_EQ(clientHoldings(), kStart);
  signIn();
  // The start of 1000 plus the 100 of pack1, credited at login though the client had given up.
  EXPECT_EQ(clientHoldings().gold, 1100);
}

}  // namespace
