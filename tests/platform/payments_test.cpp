/*
 * Buys goods through the simulated WeChat and Alipay kits and checks that the client ends with
 * what the server granted, once. An order comes from the server, its goods are noted, and its kit
 * is started. A kit's claim of success grants nothing by itself: it starts polls with
 * REQUEST_PAY_RESULT_C2S, and the goods come when the server confirms. Since buy runs frames
 * itself, outcomes and disturbed traffic are set up before it is called.
 */
#include "framework/translate.h"
#include "net/message_processor.h"
#include "net/request.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/simulated_dialog.h"
#include "platform/third_party_sdk_manager.h"
#include "support/game.h"
#include "text/platform.h"
#include "util/host_classes.h"

namespace {

using enum SimulatedDialog::Outcome;
using protocol::REQUEST_PAY_RESULT_C2S;

constexpr protocol::Payment kWechat = protocol::PAY_1, kAlipay = protocol::PAY_2;
constexpr int kVipSku = -1, kGoldSku = 6001;

// Does not sign in by itself, so that a test can change the host first.
struct Payments : GameTest {
  /// Places an order with the server, and hands it to its kit.
  void buy(int sku, protocol::Payment payment, ThirdPartySdkManager::Goods goods) {
    protocol::RequestBuySKU_C2S body;
    body.set_skuid(sku);
    body.set_payment(payment);
    // The reply comes on a later frame, so the lambda copies the goods and the payment instead of
    // referring to buy's parameters.
    Request(body)
        .OnReply(Unowned([=](const protocol::Msg_S2C& reply) {
          const auto& order = reply.requestbuysku();
          ThirdPartySdkManager& kits = ThirdPartySdkManager::Instance();
          // The goods are noted before the kit starts, because a kit's answer such as "0" names
          // neither order nor goods.
          kits.ExpectPayment(order.orderid(), goods);
          payment == kWechat ? kits.SendWechatPay(order.info(), order.orderid())
                             : kits.SendAliPay(order.info(), order.orderid());
        }))
        .Send();
    step(2);
  }

  void answer(const char* method, const char* text) {
    engine::HostBridge::Answer(ThirdPartySdkManager::kName, method, text);
    step(2);
  }
  // Closes the tip it found, so that the next wait cannot be met by the same one.
  void waitForTip(const char* id) {
    runUntil([&] { return tipText() == Translate(id); });
    closeTips();
  }
};

struct PaymentKits : Payments {
  PaymentKits() { signIn(); }
};

TEST_F(PaymentKits, EachOrderGrantsItsOwnGoodsOnce) {
  const int64_t before = clientHoldings().gold;
  buy(kGoldSku, kWechat, {.gold = 7});
  screenshot("pay_dialog");
  // The WeChat dialog is still open and unanswered, so this outcome goes to the Alipay dialog that
  // the next order opens.
  SimulatedDialog::ScriptNext(Succeed);
  traffic().RepeatNext(REQUEST_PAY_RESULT_C2S);
  buy(kVipSku, kAlipay, {.gold = 1000, .isVip = true});
  waitForTip(text::kPaySucceeded);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());

  tap("SimulatedDialog/btnSucceed");
  waitForTip(text::kPaySucceeded);
  // The kit claims the settled payment again. No third poll and no tip may follow, and the gold
  // has grown by 7 + 1000 = 1007.
  answer("WechatPayCallback", "0");
  runFor(3.5);
  EXPECT_EQ(clientHoldings().gold, before + 1007);
  EXPECT_EQ(received(REQUEST_PAY_RESULT_C2S).size(), 2u);
  EXPECT_EQ(tipText(), "");
}

TEST_F(PaymentKits, APaymentIsHeardOfThoughTheLoginGotNoSocket) {
  // The fixture has already signed in, so it is the second login that loses its request for a
  // socket.
  traffic().CutNext(protocol::REQUEST_SOCKET_HOST_C2S);
  signIn();
  SimulatedDialog::ScriptNext(Succeed);
  buy(kVipSku, kAlipay, {.gold = 1000, .isVip = true});
  waitForTip(text::kPaySucceeded);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(PaymentKits, GoldThatALoginBroughtIsNotAddedAgain) {
  // The expired token forces a new login, whose holdings already include the paid gold. The
  // confirmation that follows must not add it again.
  traffic().FailNext(protocol::ERROR_LOGIN_TOKEN_EXPIRED, REQUEST_PAY_RESULT_C2S);
  SimulatedDialog::ScriptNext(Succeed);
  buy(kVipSku, kAlipay, {.gold = 1000, .isVip = true});
  waitForTip(text::kPaySucceeded);
  step(2);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(PaymentKits, GoldThatAProfileBroughtIsNotAddedAgain) {
  const int64_t before = server().GetHoldings().gold;
  stallNext(REQUEST_PAY_RESULT_C2S);
  // The poll goes down the socket; the kit's notice to the server is a web request, waited for so that the
  // frames cannot run its time-out out.
  setWaitForWeb(true);
  SimulatedDialog::ScriptNext(Succeed);
  buy(kGoldSku, kAlipay, {.gold = 7});
  // The order matters: the server grants the gold, a profile brings it to the client, and only
  // then is the held poll let go, so its confirmation comes last.
  runUntil([&] { return server().GetHoldings().gold != before; });
  MessageProcessor::SendHttpMessage(protocol::REQUEST_USER_INFO_C2S);
  runUntil([&] { return clientHoldings() == server().GetHoldings(); });
  releaseStalled();
  waitForTip(text::kPaySucceeded);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(PaymentKits, AConfirmationAfterThePollGaveUpIsGrantedOnceAndSaysWhatCame) {
  const int64_t before = clientHoldings().gold;
  // Four is the number of polls made before the client gives up, as the count in the last
  // PaymentKits test shows too.
  for (int i = 0; i < 4; ++i) stallNext(REQUEST_PAY_RESULT_C2S);
  // The polls go down the socket. The kit's notice to the server is a web request, which is waited for, or
  // the frames would run its time-out out on a loaded machine, and the kit would say that the payment failed.
  setWaitForWeb(true);
  SimulatedDialog::ScriptNext(Succeed);
  buy(kGoldSku, kAlipay, {.gold = 7});
  waitForTip(text::kPayFailed);
  EXPECT_EQ(clientHoldings().gold, before);

  // All four held polls are let go together, yet 7 gold is added once and one tip names the
  // amount.
  releaseStalled();
  runUntil([this] { return !tipText().empty(); });
  EXPECT_EQ(tipText(), Translate(text::kLateGoldPaySucceeded, 7));
  screenshot("late_payment");
  closeTips();
  runFor(1);
  EXPECT_EQ(tipText(), "");
  EXPECT_EQ(clientHoldings().gold, before + 7);
}

TEST_F(PaymentKits, NothingIsGrantedUnlessTheServerConfirms) {
  const server::Holdings before = clientHoldings();
  // A cancelled Alipay payment is told as a failed one, unlike WeChat's. None of the three
  // outcomes causes a poll.
  const std::tuple<protocol::Payment, SimulatedDialog::Outcome, const char*> cases[] = {
      {kWechat, Cancel, text::kPayCancelled},
      {kWechat, Fail, text::kPayFailed},
      {kAlipay, Cancel, text::kPayFailed}};
  for (const auto& [payment, outcome, tip] : cases) {
    SimulatedDialog::ScriptNext(outcome);
    buy(kGoldSku, payment, {.gold = 7});
    waitForTip(tip);
  }
  EXPECT_THAT(received(REQUEST_PAY_RESULT_C2S), testing::IsEmpty());

  // A kit that babbles, and then claims a payment that never happened.
  DesktopHost::Install().ScriptNext(host_class::WechatPay(), "SendPay",
                                    [](auto&) { return engine::HostValue(); });
  buy(kGoldSku, kWechat, {.gold = 7});
  // The first two texts are no result codes and the last two claim success. Only one round of four
  // polls follows, and no tip shows before it has run out.
  for (const char* text : {"", "paid", "0", "0"}) answer("WechatPayCallback", text);
  runFor(11.5);
  EXPECT_EQ(tipText(), "");
  waitForTip(text::kPayFailed);
  EXPECT_EQ(received(REQUEST_PAY_RESULT_C2S).size(), 4u);
  EXPECT_EQ(clientHoldings(), before);
  EXPECT_EQ(server().GetHoldings(), before);
}

TEST_F(Payments, AKitThatIsMissingKeepsNoPaymentFromBeingHeard) {
  // The class is withdrawn before the login, because the kits are set up there and the error is
  // logged then.
  DesktopHost::Install().Withdraw(host_class::QQTool());
  signIn();
  EXPECT_THAT(takeErrors(), testing::Contains(testing::HasSubstr(host_class::QQTool())));
  const int64_t before = clientHoldings().gold;
  SimulatedDialog::ScriptNext(Succeed);
  buy(kGoldSku, kWechat, {.gold = 7});
  waitForTip(text::kPaySucceeded);
  EXPECT_EQ(clientHoldings().gold, before + 7);
}

}  // namespace
