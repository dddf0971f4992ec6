/*
 * Plays through the main screen as a player would: the carousel of countries, the choice of a
 * card's picture, sharing, buying a country, the menu, the profile and the about screen. A test
 * signs in, taps objects by their path, and then compares what is shown with the client's models
 * and with the simulated server's records. Faults, stalls and made-up answers are queued before
 * the tap that sends the request, because they apply to the next request of their kind. Half a
 * request's time-out is used to look at a screen that is still waiting.
 */
#include "text/hub.h"

#include <fmt/ranges.h>

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "engine/device/device.h"
#include "engine/scene/scene.h"
#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "framework/translate.h"
#include "net/request.h"
#include "protocol/base64.h"
#include "support/travel.h"
#include "text/profile.h"
#include "text/update.h"
#include "util/constant_utils.h"
#include "world/country_item.h"
#include "world/over_binding_tip.h"

namespace {

using testing::SizeIs;

struct Hub : GameTest {
  Ref<CountryItem> card(const std::string& name) { return get<CountryItem>("cards/" + name); }
  // A positive distance drags to the right and so asks for the card before. The run afterwards
  // gives the carousel time to snap.
  void swipe(float by) {
    const Vec2 middle = Screen::Size() / 2.0f;
    dragBetween(middle - Vec2(by / 2, 0), middle + Vec2(by / 2, 0));
    runFor(1.5);
  }
  // A card is at rest when it fills the screen's width, when its colour has reached both the
  // shared data and the background, and when nothing moves any more.
  void expectRestingOn(const std::string& name) {
    const Rect bounds = card(name)->rect().worldBounds();
    EXPECT_NEAR(bounds.min.x, 0, 0.5) << name;
    EXPECT_NEAR(bounds.max.x, Screen::Width(), 0.5) << name;
    EXPECT_EQ(GlobalData::Instance().curCountryColor, card(name)->selfColor) << name;
    EXPECT_EQ(card(name)->backgroundColor(), card(name)->selfColor) << name;
    EXPECT_EQ(card(name)->index->Get<CanvasGroup>()->alpha(), 1) << name;
    // Taking the redraw that is already pending clears it, so the next check sees just what was
    // asked for during the half second of rest.
    engine::Scene::Current().TakeRedraw();
    runFor(0.5);
    EXPECT_FALSE(engine::Scene::Current().TakeRedraw()) << name << " is not still";
    // The next work must lie more than a frame ahead. Otherwise the loop would go on waking for a
    // carousel that has stopped.
    EXPECT_GT(engine().NextWork(), Clock::RealTime() + Clock::kFrameSeconds)
        << name << " keeps the game awake";
  }
};

TEST_F(Hub, TheCarouselBlendsSnapsAndKeepsItsCardThroughAResize) {
  signIn();
  runFor(1.5);
  expectRestingOn("MOXIGE");
  screenshot("hub");
  swipe(600);
  expectRestingOn("MOXIGE");

  // Fifty units are too short a drag to change the card, while the 200 of a later swipe are
  // enough.
  dragBetween({900, 900}, {850, 900}, 10, 10);
  runFor(1.5);
  expectRestingOn("MOXIGE");

  press({900, 900});
  // The finger travels 900 - 360 = 540 units, half a card's width. There both cards must show the
  // same blend, which is neither card's own colour.
  for (float x = 900; x >= 360; x -= 60) moveTo({x, 900});
  EXPECT_EQ(card("MOXIGE")->backgroundColor(), card("AIJI")->backgroundColor());
  EXPECT_NE(card("MOXIGE")->backgroundColor(), card("MOXIGE")->selfColor);
  release();
  runFor(1.5);
  expectRestingOn("AIJI");

  // A new shape of window gives the cards a new width, so the carousel has to place its current
  // card again and not keep the old offset.
  Screen::Resize({720, 960});
  runFor(1.5);
  expectRestingOn("AIJI");
  swipe(-200);
  expectRestingOn("YINDU");
  Screen::Resize({540, 960});
  tap("indexContent/QAST");
  runFor(1.5);
  expectRestingOn("QAST");
  screenshot("hub_sibling");
  swipe(900);
  expectRestingOn("XILA");

  // The label stops at seven digits: 9999999 is still written out, and one more becomes 9999999+.
  // The widths show that the box grows with its text.
  for (const auto& [gold, label, width] :
       {std::tuple{0, "0", 193}, {9999999, "9999999", 331}, {10000000, "9999999+", 354}}) {
    UserInfoModel::Instance().RefreshGoldNum(gold);
    EXPECT_EQ(textOf("MainNode/gold"), label);
    EXPECT_EQ(find("MainNode/gold")->rect().width(), width);
  }
}

TEST_F(Hub, OnlyFullyEarnedPicturesCanBeChosenAndAChoiceIsReportedOnce) {
  protocol::Msg_S2C goods;
  goods.set_protoid(protocol::REQUEST_SKU_LIST_S2C);
  for (const auto& [id, isOwned] : {std::pair{3102, true}, {3103, false}, {424242, true}}) {
    protocol::ShopInfo& info = *goods.mutable_requestskulist()->add_shopinfo();
    info.set_skuids(id);
    info.set_isfave(isOwned);
  }
  // The entries carry just two of their fields, and partial serialization does not insist on
  // required ones. The answer is queued before signing in, so it is ready whenever the list is
  // first asked for.
  traffic().AnswerNext(protocol::EncodeBase64(goods.SerializePartialAsString()),
                       protocol::REQUEST_SKU_LIST_C2S);
  signIn();

  // Closing the popup without a new choice must send no report.
  tap("MOXIGE/btn_pic");
  tap("changePicTip/btnDone");
  waitUntilGone("changePicTip");
  EXPECT_THAT(received(protocol::REPORT_RESET_COUNTRY_INFO_C2S), SizeIs(0));

  tap("MOXIGE/btn_pic");
  // A picture that is not owned leads to a question about the shop and is not selected. Going back
  // closes the question and leaves the popup open.
  tap("changePicTip/3103/pic");
  EXPECT_EQ(tipText(), Translate(text::kPictureInShopQuestion));
  back();
  tap("changePicTip/3102/pic");
  screenshot("hub_pictures");
  EXPECT_TRUE(isShown("3102/select"));
  EXPECT_FALSE(isShown("3101/select"));
  EXPECT_EQ(textOf("MOXIGE/desText"), GlobalData::Instance().picDatas.at("3102")->iconDes);

  // The server knows that this picture was never bought.
  back();
  waitUntilGone("changePicTip");
  // Closing the popup sends the one report, with the picture chosen last. The server's refusal
  // then reaches the player as a tip.
  const auto reports = received(protocol::REPORT_RESET_COUNTRY_INFO_C2S);
  ASSERT_THAT(reports, SizeIs(1));
  EXPECT_EQ(reports[0].reportresetcountryinfo().picture(), "3102");
  EXPECT_EQ(tipText(), Translate(text::kPictureNotChanged));
}

TEST_F(Hub, SharingSurvivesAFailureAndPutsTheCardBackAsItWas) {
  signIn();
  WinLevelsBefore(*this, 1004);
  // The first share loses its record. The second tap works only if that failure also ended the
  // first share.
  traffic().FailNext(protocol::ERROR_GAME_ERROR, protocol::REQUEST_COUNTRY_INFO_C2S);
  tap("MOXIGE/btn_share");
  step(2);
  closeTips();
  tap("MOXIGE/btn_share");
  runUntil([this] { return card("MOXIGE")->data->picCurNum > 0; });
  EXPECT_EQ(card("MOXIGE")->data->starCurNum, 6);
  runFor(0.5);
  // Sharing changes what the card and the screen show, so the buttons must come back afterwards.
  // The buy button must not come with them, since the country is not locked.
  for (const char* shown : {"MOXIGE/btn_enter", "MOXIGE/btn_share", "btn_menu"})
    EXPECT_TRUE(isShown(shown)) << shown;
  for (const char* hidden : {"shareInfoTip", "MOXIGE/btn_buy"}) EXPECT_FALSE(isShown(hidden)) << hidden;
}

// The share's picture waits for the country's record: the player sees it awaited, and then shares.
TEST_F(Hub, ASharedCardShowsTheSpinnerWhileItsRecordIsAwaited) {
  signIn();
  // The stall must be in place before the tap, or the request would be answered at once.
  stallNext(protocol::REQUEST_COUNTRY_INFO_C2S);
  tap("MOXIGE/btn_share");
  runFor(Request::kTimeoutSeconds / 2);
  EXPECT_TRUE(isShown("LoadingPnl/main")) << "still waiting";
  releaseStalled();
  waitFor("ShareNode");
  EXPECT_FALSE(isShown("LoadingPnl"));
}

// Nothing locks a country yet. A card that is locked must still sell it for the gold that both sides charge.
TEST_F(Hub, ALockedCountryIsSoldForMoreThanItsPriceAndOpensAtOnce) {
  signIn();
  const Ref<CountryItem> egypt = card("AIJI");
  const int64_t price = egypt->data->needGold;
  egypt->data->isLock = true;
  // The card does not watch its data, so a lock set by hand shows after a refresh.
  egypt->RefreshView();
  tap("indexContent/AIJI");
  runFor(1.5);
  EXPECT_FALSE(isShown("AIJI/btn_enter"));

  // Holding exactly the price is not enough: the purchase needs more than the price. With one more
  // than the price it goes through and leaves 1.
  setHoldings({.gold = price});
  tap("AIJI/btn_buy");
  EXPECT_EQ(tipText(), Translate(text::kTooPoorForCountry, egypt->data->name));
  closeTips();

  setHoldings({.gold = price + 1});
  tap("AIJI/btn_buy");
  screenshot("hub_locked");
  tap("ChooseTip/btnSure");
  waitFor("AIJI/btn_enter");
  EXPECT_EQ(tipText(), Translate(text::kCountryUnlocked));
  EXPECT_FALSE(isShown("AIJI/btn_buy"));
  // The new country gets its red mark as soon as it opens.
  EXPECT_TRUE(RedManager::Instance().Check(RedManager::GetCountryRed(CountryEnum::AIJI).UnLockCountry));
  EXPECT_EQ(clientHoldings().gold, 1);
  // The client works out its own balance, so it is compared with the server's to show that both
  // charged the same.
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  closeTips();

  // The server sells a country once. One that it has sold, by a purchase whose answer was lost, opens when
  // it is bought again, and costs nothing more.
  egypt->data->isLock = true;
  egypt->RefreshView();
  setHoldings({.gold = price + 1});
  tap("AIJI/btn_buy");
  tap("ChooseTip/btnSure");
  step(2);
  EXPECT_EQ(tipText(), Translate(text::kCountryUnlocked));
  EXPECT_TRUE(isShown("AIJI/btn_enter"));
  EXPECT_EQ(clientHoldings().gold, price + 1);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(Hub, MoreGamesOpensTheSiblingsSiteOrSaysWhyNot) {
  // The opener, as the desktop's does, exits with 3 when it finds no browser to hand the address to.
  const std::vector<std::string> noBrowser{"sh", "-c", "exit 3"}, browser{"true"}, none;
  // Each row holds the address, the command that opens it, the expected tip, and whether the
  // address counts as opened. An empty command starts no process, and an empty tip means that the
  // player is told nothing.
  const std::tuple<const char*, std::vector<std::string>, const char*, bool> cases[] = {
      {"https://games.pelmora.test/more", none, "", true},
      {"https://games.pelmora.test/more", browser, "", true},
      {"https://games.pelmora.test/more", noBrowser, text::kCannotOpenAddress, true},
      {"https://example.com/more-games", none, text::kSimulatedMoreGames, false},
      {"file:///more-games", none, text::kCannotOpenAddress, false},
  };
  for (const auto& [address, opener, tip, isOpened] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", address, fmt::join(opener, " ")));
    settings.product.siblingWebSite = address;
    signIn();
    engine::Device::SetOpener(opener);
    tap("btn_menu");
    tap("btn_QAST");
    // The opener answers from its own process, in the time of the machine.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(*tip ? 10 : 1);
         tipText().empty() && std::chrono::steady_clock::now() < end;) {
      // A row with a tip waits up to ten seconds but stops as soon as the tip is there. A row
      // without one waits its whole second, to give an unwanted tip time to appear. Each round
      // steps the game, which has to run for the answer to show.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      step();
    }
    EXPECT_EQ(tipText(), !*tip                             ? ""
                         : tip == text::kCannotOpenAddress ? Translate(tip, address)
                                                           : Translate(tip));
    // An address counts once it is handed to the opener, even if the opener then fails, as in the
    // third row.
    EXPECT_EQ(engine::Device::openedAddresses().size(), isOpened ? 1u : 0u);
    if (*tip) {
      const char* why = address[0] == 'f' ? "refused" : opener.empty() ? "simulated" : "unopened";
      screenshot(fmt::format("menu_more_games_{}", why));
    }
    closeTips();
  }
}

TEST_F(Hub, TheMenuLeavesTheCarouselInPlaceAndGuardsItsEntries) {
  signIn();
  tap("btn_menu");
  screenshot("menu");
  EXPECT_NEAR(card("MOXIGE")->rect().worldBounds().min.x, 0, 0.5);
  EXPECT_EQ(get<Image>("MenuNode/bg")->color(), card("MOXIGE")->selfColor);
  back();
  waitUntilGone("MenuNode");
  // Closing the menu must clear its callback, or a later change of the user's data would call a
  // menu that is gone.
  EXPECT_FALSE(UserInfoModel::Instance().userSimpleInfoChange);

  OpenMenuEntry(*this, "btn_rank");
  EXPECT_TRUE(isShown("LoginNode")) << "a guest has no place in the ranking";
  back();
  waitUntilGone("LoginNode");

  RedManager::Instance().SetRed(RedType::Menu_Sign, true);
  tap("btn_menu");
  tap("btn_sign");
  // The network goes after the tap. The menu still closes and its mark is cleared, but the player
  // ends on the main screen with a tip.
  engine::Device::SetReachability(engine::Reachability::None);
  waitUntilGone("MenuNode");
  EXPECT_EQ(NodeManager::GetLastNode()->object().name(), "MainNode");
  EXPECT_FALSE(RedManager::Instance().Check(RedType::Menu_Sign));
  EXPECT_NE(tipText(), "");
}

TEST_F(Hub, TheProfileSavesAWholeNicknameAndKeepsEditsThatFailed) {
  const std::string nickname = "A rather long nickname";
  signIn();
  UserInfoModel& user = UserInfoModel::Instance();
  user.SetIsGuest(false);
  user.SetNickName(nickname);
  OpenMenuEntry(*this, "btn_persional");
  // The menu cuts the 22 characters short. The label read after saving holds the whole name, so
  // the short form was not what got saved.
  EXPECT_THAT(textOf("MenuNode/nickNameText"), testing::EndsWith("..."));
  tap("toggleFemale");
  screenshot("profile");

  traffic().FailNext(protocol::ERROR_GAME_ERROR, protocol::REQUEST_RESET_USER_INFO_C2S);
  tap("btn_Sure");
  step(2);
  EXPECT_EQ(tipText(), Translate(text::kProfileNotSaved));
  EXPECT_NE(user.Sex(), protocol::SEX_FEMALE);
  closeTips();

  // Nothing is chosen again before this second tap, so the sex that it saves must have outlived
  // the refusal.
  tap("btn_Sure");
  waitUntilGone("PersonalInfoNode");
  EXPECT_EQ(tipText(), Translate(text::kProfileSaved));
  EXPECT_EQ(user.Sex(), protocol::SEX_FEMALE);
  EXPECT_EQ(textOf("MenuNode/nickNameText"), nickname);
  back();
  waitUntilGone("MenuNode");
}

// Saving waits for the change and then for the profile that holds it: the player sees both awaited.
TEST_F(Hub, TheProfileShowsTheSpinnerWhileItsSavingIsAwaited) {
  signIn();
  LinkWechat(*this);  // The profile is no guest's.
  // The rows depend on their order: the first leaves the sex female, so choosing male in the
  // second is again a change to save.
  const std::pair<protocol::ProtoId, const char*> rows[] = {
      {protocol::REQUEST_RESET_USER_INFO_C2S, "toggleFemale"},
      {protocol::REQUEST_USER_INFO_C2S, "toggleMale"}};
  for (const auto& [held, sex] : rows) {
    SCOPED_TRACE(protocol::NameOf(held));
    OpenMenuEntry(*this, "btn_persional");
    tap(sex);
    stallNext(held);
    tap("btn_Sure");
    runFor(Request::kTimeoutSeconds / 2);
    EXPECT_TRUE(isShown("LoadingPnl/main")) << "still waiting";
    releaseStalled();
    waitUntilGone("PersonalInfoNode");
    EXPECT_EQ(tipText(), Translate(text::kProfileSaved));
    EXPECT_FALSE(isShown("LoadingPnl"));
    closeTips();
    back();
    waitUntilGone("MenuNode");
  }
}

TEST_F(Hub, TheProfileLeavesASexThatNobodyChoseUnknown) {
  signIn();
  UserInfoModel& user = UserInfoModel::Instance();
  user.SetIsGuest(false);
  ASSERT_EQ(user.Sex(), protocol::SEX_DEFAULT);
  OpenMenuEntry(*this, "btn_persional");
  // The switch stands on male although the sex is unknown. Saving a new nickname must therefore
  // not take the switch's position for a choice.
  EXPECT_TRUE(get<Toggle>("toggleMale")->isOn());
  type("nickNameInput", "Wanderer");
  tap("btn_Sure");
  waitUntilGone("PersonalInfoNode");
  EXPECT_EQ(received(protocol::REQUEST_RESET_USER_INFO_C2S).back().requestresetuserinfo().simpleinfo().sex(),
            protocol::SEX_DEFAULT);
  EXPECT_EQ(user.Sex(), protocol::SEX_DEFAULT);
  EXPECT_EQ(user.NickName(), "Wanderer");
}

TEST_F(Hub, TheAboutScreenChecksTheVersionAndShowsTheTerms) {
  signIn();
  NodeManager::OpenNode("AboutNode");
  screenshot("about");
  tap("btnCheckVersion");
  step(2);
  EXPECT_EQ(tipText(), Translate(text::kUpToDate));
  closeTips();

  // The simulated server agrees with the game's own version, so a newer one has to be made up to
  // bring the popup out.
  protocol::Msg_S2C newer;
  newer.set_protoid(protocol::REQUEST_APP_INFO_S2C);
  newer.mutable_requestappinfo()->set_version("9.0.0");
  newer.mutable_requestappinfo()->set_size("12");
  newer.mutable_requestappinfo()->set_forceupdate(false);
  traffic().AnswerNext(protocol::EncodeBase64(newer.SerializeAsString()), protocol::REQUEST_APP_INFO_C2S);
  tap("btnCheckVersion");
  waitFor("UpdateVersionTipNode");
  NodeManager::CloseNode("UpdateVersionTipNode", false);

  tap("btnService");
  tap("AgreementNode/btnSure");
  waitUntilGone("AgreementNode");
}

TEST(LinkedPhone, ElevenDigitsInARowAreMasked) {
  // The first three and last four of eleven digits stay, and the four between are masked. The
  // space after +86 keeps that prefix out of the run, and ten digits are left as they are.
  EXPECT_EQ(OverBindingTip::MaskPhoneNumber("13812345678"), "138****5678");
  EXPECT_EQ(OverBindingTip::MaskPhoneNumber("+86 13812345678"), "+86 138****5678");
  EXPECT_EQ(OverBindingTip::MaskPhoneNumber("1381234567"), "1381234567");
}

}  // namespace
