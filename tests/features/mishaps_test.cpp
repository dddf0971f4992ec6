// Every way to spend or gain something, with every way for its request to go wrong. Afterwards the client
// shows what the server holds, and that has changed once or not at all.
#include <boost/describe/enum_to_string.hpp>

#include "engine/device/device.h"
#include "engine/web/web_request.h"
#include "features/shopper.h"
#include "net/message_processor.h"
#include "net/net_work_config_utils.h"
#include "platform/desktop/simulated_advert.h"
#include "protocol/base64.h"
#include "protocol/envelopes.h"
#include "puzzle/play/game_node.h"
#include "support/player.h"
#include "text/shop.h"
#include "util/misc_utils.h"
#include "world/country_item.h"

namespace {

using server::Holdings;

struct Flow {
  const char* name;
  protocol::ProtoId request;
  const char* menuEntry;          ///< Null to start from the hub.
  std::vector<const char*> taps;  ///< The last one sets off the request.
  Holdings after;
  const char* good = nullptr;
  bool isOrder = false;  ///< Nothing changes unless the answer arrives, and the order is then paid.
  /// For a flow that starts neither from the hub nor from the menu: the way from the hub to its first tap.
  void (*enter)(Game&) = nullptr;
  Holdings start = Shopper::kStart;
  /// For what is neither gold nor a good: whether the client holds it.
  bool (*isHeld)() = nullptr;
};

void EnterFirstPicture(Game& game) {
  JumpToLevel(game, 1002);
  WaitForBoard(game);
}

void ShowSecondArea(Game& game) {
  EnterCountry(game);
  game.drag("pager", {-300, 0});
  game.runFor(1);
}
bool IsMexicosSecondAreaOpen() {
  return !GlobalData::Instance().BlocksOf(CountryEnum::MOXIGE).at(2)->isLockBlock;
}

/// A new player is offered Egypt's second level for gold.
void EnterEgypt(Game& game) { EnterCountry(game, CountryEnum::AIJI); }
bool IsEgyptsSecondLevelOpen() {
  return !GlobalData::Instance().LevelsOf(CountryEnum::AIJI).at(2002)->isLock;
}

/// Every country is open on the server, and Egypt is sold as if it were locked.
void ShowEgyptLocked(Game& game) {
  const Ref<CountryItem> egypt = game.get<CountryItem>("cards/AIJI");
  egypt->data->isLock = true;
  egypt->RefreshView();
  game.tap("indexContent/AIJI");
  game.runFor(1.5);
}
bool IsEgyptOpen() { return !GlobalData::Instance().countryDatas.Find(CountryEnum::AIJI)->isLock; }

/// Its settlement has counted, and the holdings are those of the flow's start again.
void ShowTheRewardPanel(Game& game) {
  JumpToLevel(game, 1002);
  WaitForBoard(game)->data->isNewUnlock = true;  // The panel offers its video for a level won the first time.
  SolveBoard(game);
  game.waitFor("completeTip");
  game.runFor(1);
  game.setHoldings(Shopper::kStart);
}

/// The start popup of a solved level offers a video for gold.
void OpenTheStartPopupOfASolvedLevel(Game& game) {
  WinLevelsBefore(game, 1004);
  EnterCountry(game);
  if (game.isShown("guideBtnTrans/btn_handbook")) {  // Pointed out at the first visit only.
    game.tap("guideBtnTrans/btn_handbook");
    game.tap("handbookTip/btnBack");
    game.waitUntilGone("handbookTip");
  }
  game.tap("pages/1002");
}

// clang-format off
const Flow kFlows[] = {
    {"Bulbs", protocol::REQUEST_BUY_SKU_C2S, "btn_shop", {"5001", "ChooseTip/btnSure"}, {730, false, 6, 3}},
    {"Avatar", protocol::REQUEST_BUY_SKU_C2S, "btn_shop", {"tabAvatars", "1101", "ChooseTip/btnSure"}, {900, false, 3, 3}, "1101"},
    {"Video", protocol::REPORT_ADVERT_RECORD_C2S, "btn_shop", {"tabAvatars", "1103", "ChooseTip/btnSure"}, Shopper::kStart, "1103"},
    {"Share", protocol::REQUEST_BUY_SKU_C2S, "btn_shop", {"tabAvatars", "1104", "ChooseTip/btnSure"}, Shopper::kStart, "1104"},
    {"GoldPack", protocol::REQUEST_BUY_SKU_C2S, nullptr, {"MainNode/gold", "pack2/btnBuy", "btn_wechatPay"}, {1660, false, 3, 3}, nullptr, true},
    {"Vip", protocol::REQUEST_BUY_SKU_C2S, "btn_knowVIP", {"toggleAgree", "btnBuy", "btn_aliPay"}, {2000, true, 3, 3}, nullptr, true},
    {"Redeem", protocol::REQUEST_CDK_C2S, "btn_knowVIP", {"btnCDKY", "cdkInput", "btnExchange"}, {1500, false, 3, 3}},
    {"SignIn", protocol::REQUEST_SIGN_C2S, "btn_sign", {"SignNode/btn_sign"}, {1050, false, 3, 3}},
    {"Claim", protocol::REQUEST_GET_GIFT_C2S, "btn_achievement", {"9001/btn_getRewarded", "btnGetRewarded"}, {1060, false, 3, 3}},
    {"PlayScreenTool", protocol::REQUEST_BUY_SKU_C2S, nullptr, {"autoTag", "ChooseTip/btnSure"}, {900, false, 1, 3}, nullptr, false, &EnterFirstPicture, {1000, false, 0, 3}},
    {"Area", protocol::REQUEST_COUNTRY_PAGE_UNLOCK_C2S, nullptr, {"btnUnlock"}, {850, false, 3, 3}, nullptr, false, &ShowSecondArea, Shopper::kStart, &IsMexicosSecondAreaOpen},
    {"GoldLevel", protocol::REQUEST_UNLOCK_GAME_LEVEL_C2S, nullptr, {"pages/2002", "ChooseTip/btnSure"}, {900, false, 3, 3}, nullptr, false, &EnterEgypt, Shopper::kStart, &IsEgyptsSecondLevelOpen},
    {"Country", protocol::REQUEST_UNLOCK_COUNTRY_INFO_C2S, nullptr, {"AIJI/btn_buy", "ChooseTip/btnSure"}, {600, false, 3, 3}, nullptr, false, &ShowEgyptLocked, Shopper::kStart, &IsEgyptOpen},
    {"RewardPanelVideo", protocol::REPORT_ADVERT_RECORD_C2S, nullptr, {"btn_ad"}, {1080, false, 3, 3}, nullptr, false, &ShowTheRewardPanel},
    {"StartPopupVideo", protocol::REPORT_ADVERT_RECORD_C2S, nullptr, {"btnAd"}, {1080, false, 3, 3}, nullptr, false, &OpenTheStartPopupOfASolvedLevel},
};
// clang-format on

BOOST_DEFINE_FIXED_ENUM_CLASS(Mishap, uint8_t, NeverServed, Cut, Garbled, Repeated, DoubleTapAndLate,
                              OvertakenByAProfile, OvertakesAnOlderProfile)

/// The flows whose one request changes the holdings.
std::vector<Flow> FlowsThatChangeHoldings() {
  std::vector<Flow> flows;
  std::ranges::copy_if(kFlows, std::back_inserter(flows),
                       [](const Flow& flow) { return !flow.isOrder && flow.after != flow.start; });
  return flows;
}

class Mishaps : public Shopper, public testing::WithParamInterface<std::tuple<Flow, Mishap>> {
 protected:
  /// Up to the last tap, whose place it gives.
  Vec2 approach() {
    if (flow.enter) flow.enter(*this);
    if (flow.menuEntry) open(flow.menuEntry);
    for (const std::string_view path : std::span(flow.taps).first(flow.taps.size() - 1)) {
      if (path == "toggleAgree" && get<Toggle>(path)->isOn()) continue;
      path == "cdkInput" ? type(path, "WELCOME") : tap(path);
    }
    return reach(flow.taps.back());
  }

  /// Sees the share panel, the video or the payment through.
  void finish() {
    shareFromPanel();
    if (isShown("SimulatedDialog")) tap("SimulatedDialog/btnSucceed");
    settle();
    closeTips();
  }

  void leave() {
    closeTips();
    for (const char* screen :
         {"ShopNode", "GoldStoreNode", "VipNode", "SignNode", "AchievementNode", "GameNormal", "LevelNode"}) {
      NodeManager::CloseNode(screen);
    }
    settle();
  }

  /// The report of a video's view has the same id as its claim, and comes first.
  void spoil(const std::function<void()>& order) {
    if (flow.request == protocol::REPORT_ADVERT_RECORD_C2S) order();
    order();
  }

  void expectSettled(bool isDone) {
    EXPECT_EQ(server().GetHoldings(), isDone ? flow.after : flow.start);
    EXPECT_EQ(clientHoldings(), server().GetHoldings());
    if (flow.good) EXPECT_EQ(good(flow.good).isSaled, isDone);
    if (flow.isHeld) EXPECT_EQ(flow.isHeld(), isDone);
  }

  void failThriceAndThenSucceed() {
    using engine::Device, engine::Reachability;
    const std::function<void()> kFailures[] = {
        [this] { spoil([this] { traffic().FailNext(protocol::ERROR_NORMAL, flow.request); }); },
        [this] { spoil([this] { traffic().FailNext(503, flow.request); }); },
        [] { Device::SetReachability(Reachability::None); },
    };
    for (const auto& fail : kFailures) {
      const Vec2 button = approach();
      fail();
      tapAt(button);
      finish();
      Device::SetReachability(Reachability::LocalNetwork);
      traffic().ClearFaults();
      expectSettled(false);
      leave();
    }
    tapAt(approach());
  }

  void tapTwiceAndLeave() {
    const Vec2 button = approach();
    spoil([this] { stallNext(flow.request); });
    tapAt(button);
    tapAt(button);
    shareFromPanel();
    leave();
    releaseStalled();
    traffic().ClearFaults();  // A video's second report may still be on its way.
  }

  /// The server has served the request, and a profile of what it holds now arrives ahead of the reply.
  void overtakeTheReply() {
    releaseStalled();
    ASSERT_TRUE(engine::WebWork::WaitForAll(std::chrono::seconds(20)));
    const server::Holdings held = server().GetHoldings();
    UserInfoModel& user = UserInfoModel::Instance();
    protocol::Msg_S2C profile;
    profile.set_protoid(protocol::REQUEST_USER_INFO_S2C);
    *profile.mutable_requestuserinfo()->mutable_simpleinfo() = *user.SimpleUserInfoModel().simpleUser;
    protocol::UserOtherInfo& other = *profile.mutable_requestuserinfo()->mutable_otherinfo();
    other = *user.UserOtherInfoModel().userOtherInfo;
    other.set_guest(user.IsGuest());
    other.set_gold(held.gold);
    other.set_vip(held.vip);
    other.set_autotagnumber(held.bulbs);
    other.set_minrocket(held.rockets);
    // As the gate's answer to a question asked after the reply: one pushed unasked is not taken.
    user.SetChangesWhenAsked(user.holdingsChanges());
    MessageProcessor::AnalysisMessage(profile);
    user.SetChangesWhenAsked(std::nullopt);
    EXPECT_EQ(clientHoldings(), held);
  }

  /// A profile is built before the request is served, and arrives after its reply. The gold shown is the
  /// server's all the while.
  void overtakeAnOlderProfile(Vec2 button) {
    holdReplyToNext(protocol::REQUEST_USER_INFO_C2S);
    MessageProcessor::SendHttpMessage(protocol::REQUEST_USER_INFO_C2S);
    runUntil([this] { return traffic().StalledCount() > 0; });
    tapAt(button);
    runUntil([this] { return clientHoldings() == flow.after; });
    std::vector<int64_t> shown;
    UserInfoModel::Instance().usergoldChange += Bind(this, [&](int64_t gold) { shown.push_back(gold); });
    releaseStalled();
    settle();
    UserInfoModel::Instance().usergoldChange.Remove(this);
    EXPECT_THAT(shown, testing::Each(flow.after.gold));
  }

  const Flow& flow = std::get<Flow>(GetParam());
};

TEST_P(Mishaps, LeaveTheClientWithWhatTheServerHolds) {
  if (flow.request == protocol::REQUEST_GET_GIFT_C2S) WinLevelsBefore(*this, 1011);
  stopBeingAGuest();
  setHoldings(flow.start);
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::CompleteAtOnce);

  const Mishap mishap = std::get<Mishap>(GetParam());
  if (mishap == Mishap::NeverServed) {
    failThriceAndThenSucceed();
  } else if (mishap == Mishap::DoubleTapAndLate) {
    tapTwiceAndLeave();
  } else if (mishap == Mishap::OvertakenByAProfile) {
    const Vec2 button = approach();
    stallNext(flow.request);
    tapAt(button);
    overtakeTheReply();
  } else if (mishap == Mishap::OvertakesAnOlderProfile) {
    overtakeAnOlderProfile(approach());
  } else {
    const Vec2 button = approach();
    spoil([&] {
      if (mishap == Mishap::Cut) traffic().CutNext(flow.request);
      if (mishap == Mishap::Garbled) traffic().GarbleNext(flow.request);
      if (mishap == Mishap::Repeated) traffic().RepeatNext(flow.request);
    });
    tapAt(button);
  }
  finish();
  if (mishap == Mishap::Garbled) EXPECT_THAT(takeErrors(), testing::Not(testing::IsEmpty()));

  const bool isAnswerLost = mishap == Mishap::Cut || mishap == Mishap::Garbled;
  expectSettled(!(isAnswerLost && flow.isOrder));
}

INSTANTIATE_TEST_SUITE_P(EveryFlow, Mishaps,
                         testing::Combine(testing::ValuesIn(kFlows),
                                          testing::Values(Mishap::NeverServed, Mishap::Cut, Mishap::Garbled,
                                                          Mishap::Repeated, Mishap::DoubleTapAndLate)),
                         [](const auto& row) {
                           return fmt::format(
                               "{}_{}", std::get<Flow>(row.param).name,
                               boost::describe::enum_to_string(std::get<Mishap>(row.param), ""));
                         });
INSTANTIATE_TEST_SUITE_P(FlowsThatChangeHoldings, Mishaps,
                         testing::Combine(testing::ValuesIn(FlowsThatChangeHoldings()),
                                          testing::Values(Mishap::OvertakenByAProfile,
                                                          Mishap::OvertakesAnOlderProfile)),
                         [](const auto& row) {
                           return fmt::format(
                               "{}_{}", std::get<Flow>(row.param).name,
                               boost::describe::enum_to_string(std::get<Mishap>(row.param), ""));
                         });

using Transactions = Shopper;

TEST_F(Transactions, ASecondPurchaseWaitsForTheFirstEvenInAnotherShop) {
  open("btn_shop");
  tap("5001");
  stallNext(protocol::REQUEST_BUY_SKU_C2S);
  confirm();
  tap("ShopNode/btnClose");
  open("btn_shop");
  tap("5001");
  expectTip(text::kStillWaitingForServer);
  releaseStalled();
  settle();
  EXPECT_EQ(textOf("ShopNode/goldNumText"), "730");
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(Transactions, WhatAnotherDeviceChangedIsShownWhenTheGameComesBackToTheFront) {
  const Holdings elsewhere{.gold = 698, .bulbs = 1, .rockets = 5};
  server().SetHoldings(elsewhere);
  engine().SetFocus(false);
  step();
  engine().SetFocus(true);
  settle();
  EXPECT_EQ(clientHoldings(), elsewhere);
}

// Another device signed in to the same account, which asks the gate by itself: the game hears nothing of it.
TEST_F(Transactions, PurchasesOnTwoDevicesOfOneAccountAddUpWhenTheGameComesBackToTheFront) {
  setHoldings({.gold = 5000, .bulbs = 3, .rockets = 3});
  const auto buyElsewhere = [this] {
    protocol::RequestBuySKU_C2S body;
    body.set_skuid(5001);
    body.set_payment(protocol::PAY_5);
    protocol::Msg_C2S envelope = protocol::Enclose(body);
    envelope.set_token(UserInfoModel::Instance().CurrentToken());
    envelope.set_version(MiscUtils::GetVersionName());
    const std::string data = protocol::EncodeBase64(NetWorkConfigUtils::BuildPackage(envelope, false));
    std::optional<bool> isDone;
    engine::WebRequest::Post(NetWorkConfigUtils::HttpCommonUrl(), {{"data", data}})
        .Send(Bind(this, [&isDone](const engine::WebResponse& response) { isDone = response.ok(); }));
    runUntil([&isDone] { return isDone.has_value(); });
    EXPECT_TRUE(*isDone);
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    open("btn_shop");
    tap("5001");
    confirm();
    settle();
    tap("ShopNode/btnClose");
    buyElsewhere();
    EXPECT_NE(clientHoldings(), server().GetHoldings()) << "nothing has told the game yet";
    engine().SetFocus(false);
    step();
    engine().SetFocus(true);
    settle();
    EXPECT_EQ(clientHoldings(), server().GetHoldings());
  }
  EXPECT_EQ(server().GetHoldings(), (Holdings{5000 - 6 * 270, false, 3 + 6 * 3, 3}));
}

TEST_F(Transactions, WhatCannotBeReadBackIsRightAfterTheNextLogin) {
  open("btn_shop");
  tap("5001");
  traffic().CutNext(protocol::REQUEST_BUY_SKU_C2S);
  traffic().FailNext(503, protocol::REQUEST_USER_INFO_C2S);
  confirm();
  settle();
  EXPECT_EQ(clientHoldings(), kStart);
  signIn();
  EXPECT_EQ(clientHoldings(), (Holdings{730, false, 6, 3}));
}

}  // namespace
