// A seeded random player, against a server and a network that keep letting it down.
//
// PELMORA_SHAKE="FIRST_SEED SEEDS ACTIONS" runs more than the short, fixed set; scripts/shake does so on
// every core.

#include <sstream>

#include <fmt/ranges.h>

#include "engine/device/device.h"
#include "engine/web/web_request.h"
#include "platform/desktop/simulated_advert.h"
#include "support/random_player.h"
#include "support/travel.h"
#include "support/updates.h"

namespace {

using namespace std::chrono_literals;
using engine::Device, engine::WebWork;

constexpr int kActionsInARound = 200;
constexpr std::chrono::year_month_day kToday = 2030y / 5 / 15;

struct Plan {
  int firstSeed = 1, seeds = 6, actions = 2 * kActionsInARound;
};

Plan ThePlan() {
  Plan plan;
  if (const char* wanted = std::getenv("PELMORA_SHAKE"))
    std::istringstream(wanted) >> plan.firstSeed >> plan.seeds >> plan.actions;
  return plan;
}

class Shaken : public testing::TestWithParam<int>, public Game {
 protected:
  Shaken() {
    setWaitForWeb(false);
    server().SetDate(kToday);
  }

  /// Players of all kinds: new and far along, poor and rich, guests and members.
  void Begin() {
    if (dice.OneIn(5)) return launch();
    signIn();
    if (!dice.OneIn(3)) dice.OneIn(2) ? LinkWechat(*this) : LinkPhone();
    const int country = dice.OneIn(2) ? 1 : 1 + dice.Below(4);
    player.home = CountryEnum{country};
    if (!dice.OneIn(4)) WinLevelsBefore(*this, country * 1000 + 2 + dice.Below(30));
    setHoldings({.gold = dice.OneIn(3) ? 150 : 20000,
                 .vip = dice.OneIn(2),
                 .bulbs = dice.Below(4),
                 .rockets = dice.Below(4)});
    if (isShown("MenuNode")) back();
  }

  void Act() {
    const int roll = dice.Below(100);
    if (roll < 68)
      player.Tap();
    else if (roll < 74)
      player.Drag();
    else if (roll < 76)
      player.Wheel();
    else if (roll < 79)
      back();
    else if (roll < 84)
      player.SolveIfPlaying();
    else if (roll < 85)
      player.DawdleIfPlaying();
    else if (roll < 88)
      SpoilRequests();
    else if (roll < 97)
      Calm();
    else
      Disturb();
    step(dice.OneIn(5) ? 20 : dice.Below(3));
    if (engine().quitting()) StartAgain();
  }

  void Calm() {
    traffic().ClearFaults();
    Device::SetReachability(std::nullopt);
  }

  void StartAgain() {
    Calm();
    beforeFrame();
    restart();
  }

  /// A payment is heard of by asking, and so only after a while.
  void ExpectTheServersHoldings() {
    for (int seconds = 0; seconds < 20 && clientHoldings() != server().GetHoldings(); ++seconds) runFor(1);
    const auto fields = [](const server::Holdings& has) {
      return std::tuple(has.gold, has.vip, has.bulbs, has.rockets);
    };
    EXPECT_EQ(fields(clientHoldings()), fields(server().GetHoldings())) << player.Whereabouts();
  }

  /// The logged errors that are not simply the report of a spoilt reply.
  std::vector<std::string> Surprises() {
    std::vector<std::string> errors = takeErrors();
    std::erase_if(errors, [](const std::string& error) { return error.starts_with("The reply to "); });
    return errors;
  }

  /// Every answer but the stalled ones is here before the next frame, so that a seed always plays alike.
  void beforeFrame() override {
    if (Clock::Frame() == 0) Clock::SetNow(std::chrono::sys_days(kToday) + 12h);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while ((!WebWork::WaitForAll(0ms) && WebWork::Count() > traffic().StalledCount()) ||
           !traffic().IsIdle()) {
      if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("a web request hangs");
      std::this_thread::sleep_for(100us);
    }
    Game::beforeFrame();
  }

  Dice dice{static_cast<uint32_t>(GetParam())};
  RandomPlayer player{*this, dice};
  /// Whether the server may act on a request and then lose its answer.
  bool losesAnswers = false;

 private:
  void LinkPhone() {
    OpenMenuEntry(*this, "btn_rank");
    type("LoginNode/inputPhoneNum", RandomPlayer::kPhone);
    tap("LoginNode/btnSendCode");
    runFor(2);
    type("LoginNode/inputCode", server().LastPhoneCode());
    tap("LoginNode/btnBinding");
    waitUntilGone("LoginNode");
    closeTips();
  }

  /// Each fault names its request: of two that are sent together, either may arrive first.
  void SpoilRequests() {
    traffic().ClearFaults();
    for (int id = protocol::ProtoId_MIN; id <= protocol::ProtoId_MAX; ++id) {
      const auto request = static_cast<protocol::ProtoId>(id);
      if (protocol::ProtoId_IsValid(id) && protocol::NameOf(request).ends_with("_C2S") && dice.OneIn(2))
        Spoil(request);
    }
  }

  void Spoil(protocol::ProtoId request) {
    using namespace protocol;
    constexpr int kBadGateway = 502;
    // A stalled frame would hold up all that follow it.
    const bool isFrame =
        request == SYSTEM_HEART_C2S || request == REQUEST_PAY_RESULT_C2S || request == REPORT_SHARE_C2S;
    switch (dice.Below(losesAnswers ? 8 : 5)) {
      case 0:
        return traffic().FailNext(dice.OneIn(8) ? ERROR_LOGIN_TOKEN_EXPIRED : ERROR_GAME_ERROR, request);
      case 1:
        return traffic().FailNext(kBadGateway, request);
      case 2:
        return traffic().RepeatNext(request);
      case 3:
      case 4:
        return isFrame ? void() : traffic().StallNext(request);
      case 5:
        return traffic().GarbleNext(request);
      case 6:
        return traffic().CutNext(request);
      default:
        return traffic().AnswerNext("", request);
    }
  }

  void Disturb() {
    using enum SimulatedAdvert::Outcome;
    switch (dice.Below(16)) {
      case 0:
        return dice.OneIn(2) ? StartAgain() : OfferAnUpdate();
      case 1:
      case 2:
      case 3:
        return Device::SetReachability(engine::Reachability::None);
      case 4:
      case 5:
        return server().DropSockets();
      case 6:
      case 7:
        return Screen::Resize({400 + dice.Below(400), 960});
      case 8:
      case 9:
        engine().SetFocus(false);
        step();
        return engine().SetFocus(true);
      case 10:
        return SimulatedAdvert::Script(AdType::Banner, dice.OneIn(2) ? Show : NoFill);
      default:
        return SimulatedAdvert::Script(AdType::RewardedViewo,
                                       dice.Pick(std::array{Show, NoFill, CompleteAtOnce, CompleteAtOnce}));
    }
  }

  void OfferAnUpdate() {
    const std::string version = fmt::format("1.0.{}", ++updates_);
    if (dice.OneIn(2)) return OfferBundles(*this, version, {{"news", {{"news.json", version}}}});
    const std::string package = fmt::format("1.{}.0", updates_);
    engine::WriteFile(serverFolder() / "content/app.json",
                      fmt::format(R"({{"version": "{}", "size": 0.1}})", package));
    engine::WriteFile(serverFolder() / "content/apk" / package / "pelmora_desktop.apk", package);
  }

  int updates_ = 0;
};

TEST_P(Shaken, NothingThrowsNoWayIsBarredAndNoGoldIsLost) {
  Begin();
  int actions = 0;
  while (actions < ThePlan().actions) {
    losesAnswers = dice.OneIn(3);
    if (isShown("MainNode")) player.SetOut();
    for (const int end = actions + kActionsInARound; actions < end; ++actions) {
      Act();
      ASSERT_THAT(Surprises(), testing::IsEmpty()) << "at action " << actions << player.Whereabouts();
    }
    Calm();
    ASSERT_TRUE(player.FindTheHub()) << "after action " << actions << player.Whereabouts();
    // What a lost answer would have told, the next login does. Otherwise the two must agree all along.
    if (losesAnswers) {
      StartAgain();
      ASSERT_TRUE(player.FindTheHub())
          << "on starting again after action " << actions << player.Whereabouts();
    }
    ExpectTheServersHoldings();
    ASSERT_FALSE(HasFailure()) << "after action " << actions;
  }
  EXPECT_THAT(Surprises(), testing::IsEmpty());
  fmt::print("Seed {}: {} actions, {} requests, in {}\n", GetParam(), actions, traffic().Received().size(),
             fmt::join(player.places(), " "));
}

INSTANTIATE_TEST_SUITE_P(Seeds, Shaken,
                         testing::Range(ThePlan().firstSeed, ThePlan().firstSeed + ThePlan().seeds),
                         testing::PrintToStringParamName());

}  // namespace
