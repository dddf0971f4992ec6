/*
 * Follows the ways to a membership: buying it, redeeming a code, and the guide shown when a level
 * is refused. The tests tap through the VIP screen and the windows it opens, then compare the
 * client's holdings with the server's. A guest has to tick the terms and link an account before
 * paying, so the first test takes these steps in that order.
 */
#include "text/vip.h"

#include "engine/storage/settings_store.h"
#include "features/shopper.h"
#include "features/vip/vip_buy_guide_tip_node.h"
#include "net/request.h"
#include "text/account.h"
#include "text/shop.h"
#include "util/constant_utils.h"

namespace {

using testing::EndsWith, testing::IsEmpty, testing::SizeIs;

struct Vip : Shopper {
  // Opens the code window anew each time, so the VIP screen must be showing and the window closed.
  void redeem(const std::string& code) {
    tap("btnCDKY");
    type("cdkInput", code);
    tap("btnExchange");
    settle();
  }
};

TEST_F(Vip, AGuestAgreesToTheTermsLinksAnAccountAndJoins) {
  open("btn_knowVIP");
  lookAt("vip");
  EXPECT_THAT(textOf("VipNode/btnBuy"), EndsWith("¥30"));
  EXPECT_EQ(textOf("timeAway/amount"), "1000");
  // The same button is tapped three times: without the tick it gives a tip, as a guest it leads to
  // the login, and only then does it open the payment.
  tap("VipNode/btnBuy");
  expectTip(text::kVipAgreeFirst);
  tap("btnService");
  tap("AgreementNode/btnSure");
  tap("toggleAgree");

  tap("VipNode/btnBuy");
  tap("LoginNode/btnBindingWechat");
  tap("SimulatedDialog/btnSucceed");
  waitUntilGone("LoginNode");
  settle();
  closeTips();

  tap("VipNode/btnBuy");
  lookAt("vip_pay");
  tap("btn_aliPay");
  tap("SimulatedDialog/btnSucceed");
  waitFor("overLock");
  // The membership is bought under the id -1 and not under that of a good in the shop.
  EXPECT_EQ(received(protocol::REQUEST_BUY_SKU_C2S).at(0).requestbuysku().skuid(), -1);
  EXPECT_TRUE(clientHoldings().vip);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());

  // After a new login the membership must still be known, and with it the price, the offer and the
  // tick box are gone.
  signIn();
  open("btn_knowVIP");
  EXPECT_EQ(engine::SettingsStore::GetInt(ConstantUtils::IsAgreement), 1) << "the tick is remembered";
  EXPECT_FALSE(isShown("VipNode/btnBuy") || isShown("timeAway") || isShown("toggleAgree"));
  EXPECT_TRUE(isShown("btnService"));
  lookAt("vip_member");
}

TEST_F(Vip, RedeemCodesGiveGoldOrMembership) {
  open("btn_knowVIP");
  tap("btnCDKY");
  EXPECT_EQ(get<Image>("btnExchange")->color(), Color::Rgb(0x919191));
  // Spaces are enough to change the button's colour, but the exchange still turns them down and
  // sends no request.
  type("cdkInput", "   ");
  EXPECT_EQ(get<Image>("btnExchange")->color(), Color::Rgb(0x87C314));
  tap("btnExchange");
  expectTip(text::kEnterRedeemCode);
  EXPECT_THAT(received(protocol::REQUEST_CDK_C2S), IsEmpty());
  type("cdkInput", " welcome ");
  screenshot("redeem");
  tap("btnExchange");
  expectTip(Translate(text::kRedeemedGold, 500));
  // The code goes out as typed, spaces and small letters included, and still counts. That is why
  // "WELCOME" is refused next as already used, and the gold stays at 1000 + 500.
  EXPECT_EQ(received(protocol::REQUEST_CDK_C2S).at(0).requestcdk().cdkcode(), " welcome ");

  redeem("WELCOME");
  expectTip(text::kRedeemCodeUsed);
  EXPECT_EQ(clientHoldings().gold, 1500);

  protocol::Msg_S2C noAmount;
  noAmount.mutable_requestcdk()->set_cdktype(protocol::GOLD);
  // An amount that is no number must be reported as an error and not be taken for some sum.
  noAmount.mutable_requestcdk()->set_cdkvalue("lots");
  answerNext(protocol::REQUEST_CDK_C2S, noAmount);
  redeem("TREASURE");
  EXPECT_THAT(takeErrors(), SizeIs(1));
  expectTip(text::kReplyUnreadable);

  // Both values are read before redeeming, since the offer disappears once the player is a member.
  const int64_t before = clientHoldings().gold;
  const int64_t promised = std::stoll(textOf("timeAway/amount"));
  redeem("PELMORAVIP");
  screenshot("vip_redeemed");
  expectTip(Translate(text::kVipWelcomeWithGold, promised));
  EXPECT_TRUE(isShown("overLock"));
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  EXPECT_EQ(clientHoldings().gold, before + promised);
}

TEST_F(Vip, TheGuideAnswersARefusedLevelAndLeadsToTheVipScreen) {
  traffic().FailNext(protocol::ERROR_VIP_ONLY);
  // Sent without a level on the screen, because the refusal alone has to bring up the guide.
  Request(protocol::REQUEST_START_GAME_C2S).Send();
  EXPECT_EQ(textOf("VipBuyGuideTipNode/title"), Translate(text::kVipGuideLevel));
  closeTips();
  lookAt("vip_guide");

  VipBuyGuideTipNode::OpenNode(VipGuideType::TimeClockVipGuide);
  EXPECT_EQ(textOf("VipBuyGuideTipNode/title"), Translate(text::kVipGuideReminder));
  tap("unLockBtn");
  waitUntilGone("VipBuyGuideTipNode");
  tap("VipNode/btnClose");
  waitUntilGone("VipNode");
  settle();
  // Once things have settled, the main screen has to be back in place with its left edge at 0.
  EXPECT_EQ(find("MainNode")->rect().worldBounds().min.x, 0);
  reach("MainNode/btn_menu");
}

}  // namespace
