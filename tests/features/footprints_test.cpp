/*
 * Plays the footprints page: a country's record and souvenirs, the lighting of its map, the switch
 * between countries and the sharing of a page. Replies are either the test server's own or
 * prepared ones queued for the next request of a kind. Whatever is queued, stalled or cut has to
 * be set up before the tap that sends the request.
 */
#include "text/footprints.h"

#include "account/global_data.h"
#include "engine/web/web_request.h"
#include "framework/red_manager.h"
#include "framework/translate.h"
#include "net/request.h"
#include "platform/desktop/desktop_host.h"
#include "protocol/base64.h"
#include "support/travel.h"

namespace {

using protocol::REPORT_RESET_COUNTRY_INFO_C2S, protocol::REQUEST_COUNTRY_INFO_C2S;
using testing::SizeIs, testing::StartsWith;

struct Footprints : GameTest {
  Footprints() { signIn(); }

  // The partial form serializes even if required fields are unset, so a test fills in just what it
  // needs.
  void answerNext(const protocol::Msg_S2C& reply, protocol::ProtoId request) {
    traffic().AnswerNext(protocol::EncodeBase64(reply.SerializePartialAsString()), request);
  }
  /// The record of a player who has solved all of a country's pictures.
  void answerWithFullRecord() {
    protocol::Msg_S2C reply;
    reply.set_protoid(protocol::REQUEST_COUNTRY_INFO_S2C);
    protocol::RequestCountryInfo_S2C& info = *reply.mutable_requestcountryinfo();
    info.mutable_record()->set_playtime(3700);
    info.mutable_record()->set_mapnumber(26);
    info.mutable_record()->set_starnumber(61);
    info.set_iscanlight(true);
    // There is a gap after 7101: the lighting test expects an icon in the first place and none in
    // the second.
    for (const int id : {7101, 7103, 9999}) info.add_souvenirids(id);
    answerNext(reply, REQUEST_COUNTRY_INFO_C2S);
  }
  // Returns without waiting for the panel to close; the caller does that where it matters.
  void switchTo(const std::string& tab) {
    tap("btn_switchCountry");
    tap("tabsPanel/" + tab);
  }
};

TEST_F(Footprints, AFinishedCountryShowsItsSouvenirsAndIsLitOnce) {
  // Set by hand, to see that opening the page clears it.
  RedManager::Instance().SetRed(RedType::UnLockSouever_MOXIGE, true);
  answerWithFullRecord();
  OpenMenuEntry(*this, "btn_track");
  screenshot("footprints");
  EXPECT_FALSE(RedManager::Instance().Check(RedType::UnLockSouever_MOXIGE));
  EXPECT_THAT(textOf("TrackNode/starNumText"), StartsWith("61/"));

  tap("clickLigth");  // The server knows better, and refuses.
  waitFor("AlertTip");
  closeTips();
  EXPECT_TRUE(isShown("mapDark"));

  protocol::Msg_S2C success;
  success.set_protoid(protocol::COMMON_RESULT_S2C);
  success.mutable_commonresult()->set_success(true);
  success.mutable_commonresult()->set_protoid(REPORT_RESET_COUNTRY_INFO_C2S);
  answerNext(success, REPORT_RESET_COUNTRY_INFO_C2S);
  // The place is looked up once and tapped twice, as the button may be gone after the first tap.
  const Vec2 light = reach("clickLigth");
  tapAt(light);
  tapAt(light);
  waitFor("mapLight");
  // One request was refused and one succeeded, so the second of the two quick taps sent nothing.
  EXPECT_THAT(received(REPORT_RESET_COUNTRY_INFO_C2S), SizeIs(2));
  EXPECT_FALSE(isShown("clickLigth") || isShown("lightNormal"));

  EXPECT_FALSE(isShown("souvenirs/second/icon"));
  reach("souvenirs/first/icon");
  screenshot("footprints_lit");
  tap("souvenirs/first/icon");
  screenshot("souvenir");
}

TEST_F(Footprints, ALightingThatIsAwaitedShowsTheSpinnerUntilItsAnswer) {
  answerWithFullRecord();
  OpenMenuEntry(*this, "btn_track");
  stallNext(REPORT_RESET_COUNTRY_INFO_C2S);
  tap("clickLigth");
  // Half the timeout keeps the request pending, so the spinner is seen before the request can give
  // up.
  runFor(Request::kTimeoutSeconds / 2);
  EXPECT_TRUE(isShown("LoadingPnl/main")) << "still waiting";
  releaseStalled();
  waitFor("AlertTip");  // The server knows better, and refuses.
  EXPECT_FALSE(isShown("LoadingPnl"));
  closeTips();
}

TEST_F(Footprints, ALateReplyGoesToTheCountryThatWasAskedFor) {
  WinLevelsBefore(*this, 1004);
  stallNext(REQUEST_COUNTRY_INFO_C2S);
  OpenMenuEntry(*this, "btn_track");
  // The request for the first country must be out before the switch, or the stalled reply would
  // not be a late one.
  runUntil([&] { return !received(REQUEST_COUNTRY_INFO_C2S).empty(); });
  switchTo("tabEgypt");
  waitUntilGone("tabsPanel");
  releaseStalled();
  runFor(0.2);
  screenshot("footprints_egypt");
  EXPECT_FALSE(isShown("pageMexico"));
  EXPECT_THAT(textOf("pageEgypt/picNumText"), StartsWith("0/"));
  // The late reply counts for Mexico, which has 2, while the Egyptian page on screen keeps its 0.
  EXPECT_EQ(GlobalData::Instance().countryDatas.at(CountryEnum::MOXIGE)->picCurNum, 2);

  tap("btn_switchCountry");
  screenshot("footprints_countries");
  traffic().CutNext(REQUEST_COUNTRY_INFO_C2S);
  tap("tabGreece");
  EXPECT_EQ(textOf("AlertTip/describeTxt"), Translate(text::kFootprintsFailed));
  closeTips();
  // Tapped without opening the panel again: it stays open when a country's record fails to come.
  tap("tabMexico");
  waitUntilGone("tabsPanel");
  EXPECT_THAT(textOf("pageMexico/picNumText"), StartsWith("2/"));
}

TEST_F(Footprints, APageIsSharedWholeAndThenStandsAsItDid) {
  OpenMenuEntry(*this, "btn_track");
  const Ref<SceneObject> page = waitFor("pageMexico/content");
  tap("TrackNode/btnShare");
  tap("ShareNode/btnWechat");
  EXPECT_TRUE(isShown("TrackNode/top") && isShown("TrackNode/btnShare"));
  // Sharing may move the content, but has to put it back at its origin.
  EXPECT_EQ(page->rect().anchoredPosition(), Vec2(0));

  const std::string link = DesktopHost::Install().CallsTo("ShareUrl").at(0).Arg<std::string>(1);
  std::optional<engine::Picture> shared;
  // The link is the landing page's address followed by the picture's, so cutting off the first
  // leaves what to fetch.
  engine::WebRequest::Get(link.substr(settings.product.shareLandingPage.size()))
      .Send(Bind(
          this, [&shared](const engine::WebResponse& file) { shared = engine::Picture::Decode(file.body); }));
  // The callback writes to a local variable, so the test waits here for it.
  runUntil([&] { return shared.has_value(); });
  // The height is that of the whole content, not of the part on screen: 2000 units at 0.5 pixels
  // each would need 1000 pixels, give or take 3 for rounding.
  EXPECT_NEAR(shared->height(), page->rect().height() * Screen::PixelsPerUnit(), 3);
}

}  // namespace
