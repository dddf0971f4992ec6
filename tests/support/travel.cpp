/*
 * Takes a game under test to a screen or level by taps and drags, and gives it progress through
 * the local server. OpenMenuEntry, EnterCountry and EnterLevel end by running the game until the
 * node they expect is on top and no longer switching, so the next tap meets a still screen.
 * WinLevelsBefore taps nothing: it sends its messages through Exchange, which waits for each
 * reply.
 */
#include "support/travel.h"

#include <boost/describe/enum_to_string.hpp>

#include "account/global_data.h"
#include "account/login_node.h"
#include "framework/node_manager.h"
#include "net/request.h"
#include "protocol/envelope.pb.h"

namespace {

constexpr int kLevelIdsInCountry = 1000;

// The thousands of the id give the country: 1001 / 1000 is 1, and so is 1999 / 1000.
CountryEnum CountryOf(int levelId) { return CountryEnum{levelId / kLevelIdsInCountry}; }

const LevelData& LevelWithId(int levelId) {
  return *GlobalData::Instance().LevelsOf(CountryOf(levelId)).at(levelId);
}

// False with no node open or during a switch. An empty prefix fits any name, which lets
// OpenMenuEntry wait for whatever the entry opens.
bool IsSettledOn(const std::string& prefix) {
  const Ref<Node> top = NodeManager::GetLastNode();
  return top && top->object().name().starts_with(prefix) && !top->isSwitching();
}

/// Throws when the server refuses.
protocol::Msg_S2C Exchange(Game& game, const google::protobuf::Message& body) {
  std::optional<protocol::Msg_S2C> reply;
  // Declared after reply, so it is destroyed before the variable that the handler bound to it
  // writes to.
  const Tracked waiting;
  Request(body).OnReply(Bind(&waiting, [&reply](const protocol::Msg_S2C& msg) { reply = msg; })).Send();
  game.runUntil([&reply] { return reply.has_value(); }, 1);
  return *reply;
}

void BuyArea(Game& game, LevelBlockData& area) {
  game.server().SetHoldings({.gold = area.unlockBlockGold});
  protocol::RequestCountryPageUnlock_C2S unlock;
  unlock.set_countryid(fmt::underlying(area.countryId));
  unlock.set_blockid(area.blockId);
  Exchange(game, unlock);
  // Exchange only returns the reply, so the flag is cleared here; otherwise WinLevelsBefore would
  // buy the area again at its next level.
  area.isLockBlock = false;
}

void Win(Game& game, const LevelData& level) {
  protocol::RequestStartGame_C2S start;
  start.set_countryid(fmt::underlying(level.countryId));
  start.set_gamelevel(level.levelId);
  protocol::ReportGameSettle_C2S settle;
  settle.set_recordid(Exchange(game, start).requeststartgame().recordid());
  settle.set_playtime(1);
  settle.set_star(3);
  settle.set_success(true);
  Exchange(game, settle);
}

}  // namespace

void ArriveAsANewPlayer(Game& game) {
  game.launch();
  game.tap("AgreementNode/btnAngree");
  game.drag("GuideNode/panelView", {-700, 0}, 30);
  game.tap("GuideNode/btnNext");
  game.tap("GuideNode/btnEnter");
  game.waitForHub();
}

void OpenMenuEntry(Game& game, const std::string& entry) {
  game.tap("MainNode/btn_menu");
  game.tap("MenuNode/" + entry);
  game.runUntil([] { return !IsSettledOn("MenuNode") && IsSettledOn(""); });
}

void LinkWechat(Game& game) {
  NodeManager::OpenNode<LoginNode>();
  game.tap("LoginNode/btnBindingWechat");
  game.tap("SimulatedDialog/btnSucceed");
  game.waitUntilGone("LoginNode");
  game.closeTips();
}

void EnterCountry(Game& game, CountryEnum country) {
  const std::string name = boost::describe::enum_to_string(country, "");
  game.tap("MainNode/indexContent/" + name);
  game.tap("MainNode/cards/" + name + "/btn_enter");
  WaitForLevels(game);
}

void WaitForLevels(Game& game) {
  game.runUntil([&game] { return IsSettledOn("LevelNode") && game.isShown("LevelNode/top"); });
}

void TapLevel(Game& game, int levelId) {
  game.isShown("LevelNode") ? WaitForLevels(game) : EnterCountry(game, CountryOf(levelId));
  game.tap(fmt::format("LevelNode/indexContent/第{}区", LevelWithId(levelId).blockId));
  game.tap(fmt::format("LevelNode/pages/{}", levelId));
}

void EnterLevel(Game& game, int levelId) {
  TapLevel(game, levelId);
  const bool isLesson = LevelWithId(levelId).levelType == LevelType::TEACH;
  if (!isLesson) game.tap("LevelNode/levelStartTip/btnEnter");
  game.runUntil([isLesson] { return IsSettledOn(isLesson ? "Teach" : "Game"); });
}

void WinLevelsBefore(Game& game, int levelId) {
  const GlobalData& data = GlobalData::Instance();
  // BuyArea overwrites the holdings with the area's price, so they are kept here and put back at
  // the end.
  const server::Holdings holdings = game.server().GetHoldings();
  for (const LevelDataPtr& level : data.LevelsOf(CountryOf(levelId)).records()) {
    LevelBlockData& area = *data.BlocksOf(level->countryId).at(level->blockId);
    if (area.isLockBlock) BuyArea(game, area);
    // Comes after the purchase, so that the target's own area is open, and before the win, so that
    // the target itself is not won.
    if (level->levelId == levelId) break;
    if (level->levelType != LevelType::SPECIAL && !level->isVip) Win(game, *level);
  }
  game.server().SetHoldings(holdings);
}
