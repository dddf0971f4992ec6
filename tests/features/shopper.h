// A signed-in player with some gold, and the steps that the tests of buying and collecting share.
#pragma once

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "engine/scene/scene.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "protocol/base64.h"
#include "support/travel.h"

struct Shopper : GameTest {
  static constexpr server::Holdings kStart{.gold = 1000, .bulbs = 3, .rockets = 3};

  Shopper() {
    signIn();
    setHoldings(kStart);
  }

  static ShopData& good(const std::string& id) { return *GlobalData::Instance().shopDatas.at(id); }

  void settle() { runFor(0.5); }
  void open(const std::string& menuEntry) {
    OpenMenuEntry(*this, menuEntry);
    settle();
  }
  void confirm() { tap("ChooseTip/btnSure"); }
  void expectTip(const std::string& text) {
    step(3);
    EXPECT_EQ(tipText(), Translate(text));
    closeTips();
  }
  /// The server serves the next such request, and then says this instead.
  void answerNext(protocol::ProtoId request, protocol::Msg_S2C reply) {
    reply.set_protoid(*protocol::ReplyIdOf(request));
    traffic().AnswerNext(protocol::EncodeBase64(reply.SerializePartialAsString()), request);
  }
  void closeSharePanel() {
    settle();
    if (isShown("ShareNode")) tap("ShareNode/btnClose");
    settle();
  }
  /// Shares from the panel through WeChat, and the share ends as this button of its dialog says.
  void shareFromPanel(const std::string& end = "btnSucceed") {
    settle();
    if (!isShown("ShareNode")) return;
    tap("ShareNode/btnWechat");
    waitFor("SimulatedDialog");
    tap("SimulatedDialog/" + end);
    settle();
  }
  /// Guests cannot buy a membership.
  static void stopBeingAGuest() { UserInfoModel::Instance().SetIsGuest(false); }

  /// Expects that nothing moves any more, and takes its picture.
  void lookAt(const std::string& name) {
    runFor(1.2);
    engine::Scene::Current().TakeRedraw();
    step(20);
    EXPECT_FALSE(engine::Scene::Current().TakeRedraw()) << name << " never comes to rest";
    EXPECT_GT(engine().NextWork(), Clock::RealTime() + Clock::kFrameSeconds)
        << name << " keeps the game awake";
    screenshot(name, 0);
  }
};
