/*
 * Plays through a country's level screen: its areas and their price, its levels and start popup,
 * the handbook, and the loading and failure views over them. Tests enter a country from the main
 * screen, tap by path, and compare the screen with the client's data and the simulated server's.
 * Requests are refused, cut, garbled or held back to show what the player sees meanwhile and that
 * nothing is paid for twice. Whatever spoils a request is set up before the action that sends it.
 * Later steps in a test often rely on the gold and levels that earlier ones left.
 */
#include "account/global_data.h"
#include "account/user_info_model.h"
#include "engine/scene/scene.h"
#include "framework/bundle_manager.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "net/request.h"
#include "platform/desktop/simulated_advert.h"
#include "protocol/base64.h"
#include "support/player.h"
#include "support/travel.h"
#include "text/common.h"
#include "text/shop.h"
#include "text/world.h"
#include "ui/widgets/toogle_button.h"
#include "world/level_items.h"
#include "world/level_manager.h"
#include "world/level_node.h"
#include "world/level_scroll.h"
#include "world/unlock_block_tip.h"

namespace {

using testing::SizeIs;

struct LevelScreen : GameTest {
  /// In Mexico, with the handbook's guide out of the way.
  void arriveBefore(int levelId) {
    signIn();
    WinLevelsBefore(*this, levelId);
    EnterCountry(*this);
    tap("guideBtnTrans/btn_handbook");
    tap("handbookTip/btnBack");
    waitUntilGone("handbookTip");
  }
  void leave() {
    tap("LevelNode/btnClose");
    waitUntilGone("LevelNode");
  }
  bool isCentred(std::string_view path) {
    // Waits for the object to be there first, and allows less than one unit of difference for
    // rounding and the end of a slide.
    return std::abs(waitFor(path)->rect().worldBounds().center().x - Screen::Width() / 2) < 1;
  }
  // The holdings are replaced as a whole, so whatever is not named here, such as membership, falls
  // back to its default.
  void setGold(int64_t gold) { setHoldings({.gold = gold, .bulbs = 3}); }
};

TEST_F(LevelScreen, ANewPlayerIsToldWhatIsLockedAndCanBuyTheNextLevel) {
  signIn();
  EnterCountry(*this, CountryEnum::AIJI);
  runFor(1);
  // The first call throws away the redraw that building the screen left pending. The second shows
  // that an idle screen asks for none.
  engine::Scene::Current().TakeRedraw();
  runFor(1);
  EXPECT_FALSE(engine::Scene::Current().TakeRedraw());
  screenshot("levels_new");
  EXPECT_TRUE(isShown("2001/border"));
  EXPECT_EQ(textOf("LevelNode/gold"), "100");

  tap("btn_handbook");
  EXPECT_EQ(tipText(), Translate(text::kHandbookEmpty));
  closeTips();
  // 2002 comes next and can be bought, but 2003 lies beyond it and is simply locked.
  tap("pages/2003");
  EXPECT_EQ(tipText(), Translate(text::kLevelLocked));
  closeTips();
  // One short of the price of 100. Exactly 100 is enough below and leaves 0, unlike the price of a
  // country, which has to be exceeded.
  setGold(99);
  tap("pages/2002");
  EXPECT_EQ(tipText(), Translate(text::kNotEnoughGold));
  closeTips();

  setGold(100);
  tap("pages/2002");
  screenshot("levels_buy");
  tap("ChooseTip/btnSure");
  waitUntilGone("2002/locked");
  EXPECT_EQ(textOf("LevelNode/gold"), "0");
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  // Buying a level opens that level and not the one after it.
  EXPECT_TRUE(isShown("2003/locked"));

  leave();
  // The manager outlives the screen, so a callback left in it would reach a screen that is gone.
  EXPECT_FALSE(LevelManager::Instance().refreshLevel);
}

TEST_F(LevelScreen, AStatusThatDoesNotComeIsToldAndAskedForAgain) {
  signIn();
  const struct {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"levels refused",
       [&] { traffic().FailNext(protocol::ERROR_GAME_ERROR, protocol::REQUEST_GAME_LEVEL_STATUS_C2S); }},
      {"areas cut off", [&] { traffic().CutNext(protocol::REQUEST_COUNTRY_PAGE_DATA_C2S); }},
      {"levels garbled", [&] { traffic().GarbleNext(protocol::REQUEST_GAME_LEVEL_STATUS_C2S); }},
  };
  for (const auto& [name, spoil] : cases) {
    SCOPED_TRACE(name);
    // The fault is armed before the country is entered, as the requests go out on the way in. It
    // hits one request, so the retry gets a proper answer.
    spoil();
    tap("MainNode/indexContent/MOXIGE");
    tap("MainNode/cards/MOXIGE/btn_enter");
    waitFor("LevelNode/notLoaded");
    closeTips();
    screenshot("levels_not_loaded");
    // Without its data the top of the screen stays away and does not show stale or empty values.
    EXPECT_FALSE(isShown("LevelNode/top"));
    tap("notLoaded/btnRetry");
    WaitForLevels(*this);
    EXPECT_FALSE(isShown("LevelNode/notLoaded"));
    leave();
  }
  // A refusal and a lost connection are part of normal play and log no error. A reply that cannot
  // be read does.
  EXPECT_THAT(takeErrors(), SizeIs(1)) << "the garbled reply";
}

TEST_F(LevelScreen, AnAreaIsPaidForOnceWhateverHappensToItsRequest) {
  signIn();
  const int price = GlobalData::Instance().BlocksOf(CountryEnum::MOXIGE).at(2)->unlockBlockGold;
  // One gold short, so the tap leads to the store and sends nothing.
  setGold(price - 1);
  EnterCountry(*this);
  EXPECT_FALSE(isShown("arrowLeft"));
  drag("pager", {-300, 0});
  screenshot("area_locked", 1);
  EXPECT_TRUE(isCentred("pages/第2区"));
  // The locked area is the last page that can be reached for now.
  EXPECT_FALSE(isShown("arrowRight"));
  tap("btnUnlock");
  EXPECT_EQ(tipText(), Translate(text::kGoToGoldStore));
  closeTips();

  setGold(price);
  // A refusal must cost nothing and leave the button usable, as the gold is just enough for one
  // purchase.
  traffic().FailNext(protocol::ERROR_GAME_ERROR, protocol::REQUEST_COUNTRY_PAGE_UNLOCK_C2S);
  tap("btnUnlock");
  step(2);
  closeTips();
  stallNext(protocol::REQUEST_COUNTRY_PAGE_UNLOCK_C2S);
  // The second tap comes while the first request is held back and sends no other. The tap after
  // the pause is answered with a tip.
  tap("btnUnlock");
  tap("btnUnlock");
  runFor(1.5);
  tap("btnUnlock");
  EXPECT_EQ(tipText(), Translate(text::kStillWaitingForServer)) << "a tap while the answer is awaited";
  closeTips();
  releaseStalled();
  waitUntilGone("blockLock");
  EXPECT_EQ(tipText(), Translate(text::kAreaUnlocked));
  EXPECT_FALSE(isShown("indexContent/lockObj"));
  // One request was refused and one was paid for. The four taps made with enough gold sent no more
  // than these.
  EXPECT_THAT(received(protocol::REQUEST_COUNTRY_PAGE_UNLOCK_C2S), SizeIs(2));
  EXPECT_EQ(clientHoldings().gold, 0);
  leave();

  // The reply comes after the page has gone.
  setGold(1000);
  EnterCountry(*this, CountryEnum::XILA);
  tap("arrowRight");
  stallNext(protocol::REQUEST_COUNTRY_PAGE_UNLOCK_C2S);
  tap("btnUnlock");
  // The page is closed with its request still out. The answer must reach the shared data even so,
  // or the gold would be gone while the area looked locked.
  leave();
  releaseStalled();
  step(2);
  EXPECT_FALSE(GlobalData::Instance().BlocksOf(CountryEnum::XILA).at(2)->isLockBlock);
  EXPECT_LT(clientHoldings().gold, 1000);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(LevelScreen, IsCoveredAndShowsTheSpinnerWhileItsLevelsOrAreasAreOnTheirWay) {
  signIn();
  // The screen needs both answers. Holding back one at a time shows that it stays covered until
  // the second is there too.
  for (const protocol::ProtoId held :
       {protocol::REQUEST_GAME_LEVEL_STATUS_C2S, protocol::REQUEST_COUNTRY_PAGE_DATA_C2S}) {
    stallNext(held);
    tap("MainNode/indexContent/MOXIGE");
    tap("MainNode/cards/MOXIGE/btn_enter");
    runUntil([this] { return isShown("LoadingPnl/main"); }, 2);
    if (held == protocol::REQUEST_GAME_LEVEL_STATUS_C2S) screenshot("levels_loading");
    EXPECT_TRUE(isShown("LevelNode/loadingMask")) << protocol::NameOf(held);
    releaseStalled();
    WaitForLevels(*this);
    EXPECT_FALSE(isShown("LevelNode/loadingMask") || isShown("LoadingPnl"));
    leave();
  }
}

TEST_F(LevelScreen, TheSpinnerStaysAsLongAsItsRequestWaitsAndThenSaysWhyNothingCame) {
  signIn();
  for (const protocol::ProtoId held :
       {protocol::REQUEST_GAME_LEVEL_STATUS_C2S, protocol::REQUEST_COUNTRY_PAGE_DATA_C2S}) {
    SCOPED_TRACE(protocol::NameOf(held));
    stallNext(held);
    tap("MainNode/indexContent/MOXIGE");
    tap("MainNode/cards/MOXIGE/btn_enter");
    // Two seconds before the time-out the request is still alive, so the spinner must be too. The
    // wait below then runs past the time-out, when the spinner gives way to the retry view and a
    // tip.
    runFor(Request::kTimeoutSeconds - 2);
    EXPECT_TRUE(isShown("LoadingPnl/main")) << "still waiting";
    if (held == protocol::REQUEST_GAME_LEVEL_STATUS_C2S) screenshot("levels_still_loading");
    runUntil([this] { return isShown("LevelNode/notLoaded"); }, Request::kTimeoutSeconds);
    if (held == protocol::REQUEST_GAME_LEVEL_STATUS_C2S) screenshot("levels_never_came");
    EXPECT_THAT(tipText(), testing::Not(testing::IsEmpty()));
    EXPECT_FALSE(isShown("LoadingPnl"));
    closeTips();
    // The answer is let go after the request has given up on it. Clearing the faults keeps the
    // next row from meeting what this one left.
    releaseStalled();
    traffic().ClearFaults();
    leave();
  }
}

// The answer that opens a level may be slow to come: the player sees that it is awaited, from a lesson's tap
// as from the start popup, and then plays.
TEST_F(LevelScreen, AStartThatWaitsForItsAnswerShowsTheSpinnerUntilItComes) {
  arriveBefore(1003);
  // The ordinary level comes first because the way back from its board leads to the second. The
  // lesson ends the loop, so it needs no way back.
  for (const int levelId : {1002, 1001}) {
    SCOPED_TRACE(levelId);
    const bool isLesson =
        GlobalData::Instance().LevelsOf(CountryEnum::MOXIGE).at(levelId)->levelType == LevelType::TEACH;
    stallNext(protocol::REQUEST_START_GAME_C2S);
    TapLevel(*this, levelId);
    // A lesson starts from the tap on its level. Other levels open the popup first, and its button
    // sends the request.
    if (!isLesson) tap("LevelNode/levelStartTip/btnEnter");
    runFor(Request::kTimeoutSeconds / 2);
    EXPECT_TRUE(isShown("LoadingPnl/main")) << "still waiting";
    releaseStalled();
    waitFor(isLesson ? "Teach1" : "GameNormal");
    EXPECT_FALSE(isShown("LoadingPnl"));
    if (isLesson) break;
    WaitForBoard(*this);
    tap("btn_pause");
    tap("btn_abandon");
    WaitForLevels(*this);
  }
}

TEST_F(LevelScreen, ThePagesBesideTheCentredOneStayOutOfSightInAnyWindow) {
  signIn();
  EnterCountry(*this);
  drag("pager", {-300, 0});
  runFor(1);
  ASSERT_TRUE(isCentred("pages/第2区"));
  // The sizes go from narrow and tall to wider than high, since the space beside the centred page
  // depends on the window's shape.
  for (const engine::PixelSize& pixels :
       {engine::PixelSize(800, 1000), {540, 960}, {450, 1050}, {720, 960}, {600, 1300}, {1200, 700}}) {
    Screen::Resize(pixels);
    step(3);
    if (pixels == engine::PixelSize(800, 1000)) screenshot("levels_800x1000", 0);
    EXPECT_TRUE(isCentred("pages/第2区"));
    const Rect previous = find("pages/第1区")->rect().worldBounds();
    // The left edge of the screen is at 0, so a page whose right side is at or below 0 cannot be
    // seen.
    EXPECT_LE(previous.max.x, 0) << "at " << pixels.x << " x " << pixels.y;
  }
  Screen::Resize({540, 960});
  step(3);
}

TEST_F(LevelScreen, TheAreaPricePopupNamesThePriceOfItsArea) {
  signIn();
  EnterCountry(*this);
  const Ref<UnlockBlockTip> tip = BundleManager::Instance()
                                      .GetGameObject("UnlockBlockTip", "World", find("LevelNode"))
                                      ->Get<UnlockBlockTip>();
  // The popup takes the price from the page that it is given, so the page must be set before it
  // opens.
  tip->items = get<LevelItems>("pages/第2区");
  tip->Open();
  screenshot("area_price");
  const int price = GlobalData::Instance().BlocksOf(CountryEnum::MOXIGE).at(2)->unlockBlockGold;
  EXPECT_EQ(textOf("UnlockBlockTip/desText"), Translate(text::kAreaPrice, price));
}

TEST_F(LevelScreen, TheHandbookIsPointedOutOnceAndOpensAtTheRightPicture) {
  signIn();
  WinLevelsBefore(*this, 1014);
  EnterCountry(*this);
  waitFor("handBookGuideObj");
  screenshot("handbook_guide");
  // Going back closes the guide and not the level screen, whose counter is read next.
  back();
  EXPECT_EQ(textOf("handbookText"), "8/26");
  tap("btn_handbook");
  screenshot("handbook");
  EXPECT_TRUE(isCentred("content1/1002"));
  // Dragging to the left brings in the next picture. The centred one is enlarged to 1.5, and the
  // one it replaced fades to 0.3.
  drag("handbookTip/carousel", {-300, 0}, 10);
  runFor(1);
  EXPECT_TRUE(isCentred("content1/1003"));
  EXPECT_FLOAT_EQ(find("content1/1003")->rect().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(get<CanvasGroup>("content1/1002")->alpha(), 0.3f);

  tap("btnPanel1");
  screenshot("handbook_grid");
  // A tap in the grid returns to the carousel with that picture centred, however far it is from
  // the last one.
  tap("tiles/1011");
  runFor(0.5);
  EXPECT_TRUE(isCentred("content1/1011"));
  EXPECT_TRUE(isShown("handbookTip/btn_share"));
  back();
  waitUntilGone("handbookTip");
  screenshot("levels");

  tap("pages/1008");
  // From a level's start popup the handbook opens at that level's picture, and not where it was
  // left.
  tap("btnHandbook");
  runFor(0.5);
  EXPECT_TRUE(isCentred("content1/1008"));
  // The names run from the topmost down, as one step back must close one layer.
  for (const char* topmost : {"handbookTip", "levelStartTip", "LevelNode"}) {
    back();
    waitUntilGone(topmost);
  }
  EnterCountry(*this);
  runFor(0.5);
  // That the guide was seen is remembered after the screen closes, so a second visit does not show
  // it.
  EXPECT_FALSE(isShown("handBookGuideObj"));
}

TEST_F(LevelScreen, TheStartPopupPaysForAVideoOnlyWhenTheServerDoes) {
  arriveBefore(1004);
  tap("pages/1002");
  screenshot("start_normal");
  tap("btnAd");
  waitFor("SimulatedVideo");
  runFor(1);
  protocol::Msg_S2C refusal;
  // The video is watched to its end, but the server's word decides: no reward is announced, and
  // the button stays for another try.
  refusal.set_protoid(protocol::REPORT_ADVERT_RECORD_S2C);
  refusal.mutable_reportadvertrecord()->set_success(false);
  refusal.mutable_reportadvertrecord()->set_advert_operate_type(protocol::FINISH);
  traffic().AnswerNext(protocol::EncodeBase64(refusal.SerializeAsString()),
                       protocol::REPORT_ADVERT_RECORD_C2S);
  waitUntilGone("SimulatedVideo");
  runFor(0.5);
  EXPECT_EQ(tipText(), "");
  EXPECT_TRUE(isShown("btnAd"));
  // Behind the made-up refusal the server did pay, so the real reward is another level's.
  setHoldings(server().GetHoldings());
  back();
  tap("pages/1003");

  // With the video completing at once, the button goes when the reward is confirmed.
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::CompleteAtOnce);
  const int64_t before = clientHoldings().gold;
  tap("btnAd");
  waitUntilGone("btnAd");
  EXPECT_EQ(tipText(), Translate(text::kVideoRewardCollected));
  EXPECT_GT(clientHoldings().gold, before);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  closeTips();

  // The switch shows the stored setting, and not what it showed last. It is a member's.
  back();
  waitUntilGone("levelStartTip");
  // A copy of the server's holdings with just the membership changed keeps the gold and bulbs as
  // they are.
  server::Holdings member = server().GetHoldings();
  member.vip = true;
  setHoldings(member);
  // The setting is changed behind the popup's back while it is closed, so opening it has to read
  // the stored value again.
  GlobalData::Instance().SetIsAutoTag(true);
  tap("pages/1003");
  EXPECT_TRUE(get<ToogleButton>("autoTagToogle")->isTrue());
  tap("autoTagToogle");
  EXPECT_FALSE(GlobalData::Instance().IsAutoTag()) << "one tap turns it off";
  tap("autoTagToogle");
  EXPECT_TRUE(GlobalData::Instance().IsAutoTag());
  // With no bulbs left the same tap asks a question instead of quietly changing the setting.
  UserInfoModel::Instance().RefreshAutoTagNum(0);
  EXPECT_EQ(textOf("autoTagDesText"), Translate(text::kBulbsLeft, 0));
  tap("autoTagToogle");
  EXPECT_EQ(tipText(), Translate(text::kNoBulbsQuestion));
  back();
  tap("levelStartTip/btnClose");
  waitUntilGone("levelStartTip");
  // The popup clears its callback when it closes, so later changes in the number of bulbs do not
  // reach it.
  EXPECT_FALSE(UserInfoModel::Instance().userAutoTagChange);
}

TEST_F(LevelScreen, AStatusOlderThanAVideosRecordLeavesTheVideoWatched) {
  arriveBefore(1004);
  // What the server says before the video: 1002 is solved, and its video is still to be watched.
  protocol::Msg_S2C before;
  protocol::RequestGameLevelStatus_C2S ask;
  ask.set_countryid(fmt::underlying(CountryEnum::MOXIGE));
  // The request bypasses the manager, so the reply is kept for later without being applied to the
  // levels.
  Request(ask).OnReply(Bind(this, [&before](const protocol::Msg_S2C& reply) { before = reply; })).Send();
  runUntil([&] { return before.has_requestgamelevelstatus(); });

  // No video plays, but the tap has made the popup ready for its reward. The record can then be
  // sent by hand at a chosen moment.
  SimulatedAdvert::Script(AdType::RewardedViewo, SimulatedAdvert::Outcome::NoFill);
  tap("pages/1002");
  tap("btnAd");
  step(3);
  // As if the video had been watched: its record goes out, and a refresh overtakes it on the way in.
  traffic().AnswerNext(protocol::EncodeBase64(before.SerializeAsString()),
                       protocol::REQUEST_GAME_LEVEL_STATUS_C2S);
  LevelManager& levels = LevelManager::Instance();
  // The order matters: the record leaves first, and then the refresh that gets the old answer kept
  // above. That answer still calls the video unwatched, and must not undo what the record has set.
  levels.SendLookAdRecode(protocol::FINISH, protocol::SHOW_TYPE, protocol::CHUAN_SHAN_JIA);
  levels.RequestGameLevelStatus();
  runFor(0.5);
  EXPECT_EQ(tipText(), Translate(text::kVideoRewardCollected));
  closeTips();
  EXPECT_TRUE(GlobalData::Instance().LevelsOf(CountryEnum::MOXIGE).at(1002)->isLookedAd);
  back();
  waitUntilGone("levelStartTip");
  tap("pages/1002");
  // Waiting for the enter button makes sure that the popup is in place. Otherwise the missing
  // video button might just not have been built yet.
  reach("btnEnter");
  EXPECT_FALSE(isShown("btnAd"));

  // A refresh asked for afterwards says what the server holds now.
  back();
  waitUntilGone("levelStartTip");
  leave();
  EnterCountry(*this);
  tap("pages/1002");
  reach("btnEnter");
  EXPECT_FALSE(isShown("btnAd"));
}

TEST_F(LevelScreen, ASpecialLevelThatWasTriedWaitsForMidnight) {
  arriveBefore(1015);
  leave();
  // The server's table is changed while the player is away, so the next entry fetches the new
  // status.
  GameTables::SetPlayedToday(1013);
  EnterCountry(*this);
  // Over the level runs a countdown in hours, minutes and seconds.
  EXPECT_THAT(textOf("1013/timerIcon"), testing::MatchesRegex("[0-9]{2}:[0-9]{2}:[0-9]{2}"));
  tap("pages/1013");
  screenshot("levels_special_tried");
  EXPECT_FALSE(isShown("levelStartTip"));

  leave();
  // A whole day further is past midnight whatever the hour is now, so the level can be tried
  // again.
  Clock::SetNow(Clock::Now() + std::chrono::days(1));
  TapLevel(*this, 1013);
  waitFor("levelStartTip");
}

TEST_F(LevelScreen, ThePagedListGivesEachAreaAPageAndAMarker) {
  signIn();
  // The list is placed on the main screen by itself and has to be started by hand with Init.
  BundleManager::Instance().GetGameObject("LevelScroll", "World", find("MainNode"));
  get<LevelScroll>("LevelScroll")->Init();
  runFor(0.5);
  EXPECT_TRUE(isCentred("row/1"));
  drag("LevelScroll", {-600, 0}, 30);
  runFor(0.5);
  EXPECT_TRUE(isCentred("row/2"));
  // The second page holds the second area, which starts after 1016.
  EXPECT_TRUE(isShown("row/2/1017"));
  // The marker of a page that is not centred is faded. A tap on it brings its page back.
  EXPECT_FLOAT_EQ(get<CanvasGroup>("LevelScroll/indexContent/1")->alpha(), 0.3f);
  tap("LevelScroll/indexContent/1");
  runFor(0.5);
  EXPECT_TRUE(isCentred("row/1"));
  EXPECT_TRUE(isShown("row/1/1001"));
}

TEST_F(LevelScreen, LetsGoOfItsPagesBeneathABoardAndBuildsThemAgainWhenThePlayerComesBack) {
  arriveBefore(1003);
  // Whatever still moves after arriving has to settle, because the picture taken below is compared
  // pixel by pixel.
  runFor(2);
  const Ref<LevelNode> levels = NodeManager::GetNode<LevelNode>();
  // Each page and each index button, but for those that they are copied from.
  const auto built = [&] {
    // Inactive objects are counted as well, so pages that were merely hidden would show up as not
    // let go.
    return std::pair(std::ssize(levels->object().GetAllInChildren<LevelItems>(true)) - 1,
                     std::ssize(levels->object().GetAllInChildren<BlockIndex>(true)) - 1);
  };
  const auto [pages, indexes] = built();
  ASSERT_GE(pages, 2);
  EXPECT_EQ(indexes, pages);
  const engine::Picture before = Screen::Capture();

  EnterLevel(*this, 1003);
  runFor(1);
  // Pages and buttons must both be gone, and just the originals to copy from remain.
  EXPECT_EQ(built(), std::pair(0L, 0L)) << "beneath the board";
  tap("btn_pause");
  runFor(1);
  tap("btn_abandon");
  WaitForLevels(*this);
  runFor(2);
  EXPECT_EQ(built(), std::pair(pages, indexes));
  // The rebuilt screen opens at the area that the player left, not merely with the right number of
  // pages.
  EXPECT_TRUE(isCentred("LevelNode/pages/第1区"));
  EXPECT_TRUE(Screen::Capture().pixels() == before.pixels()) << "the level screen looks as it did";
}

}  // namespace
