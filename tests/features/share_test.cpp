/*
 * Plays the share panel by taps and checks both ends of a share: the call that reached the desktop
 * host and what the player sees or hears. The tests open the panel from a country card or straight
 * through ShareNode, pick a button and read back the arguments the host was given. Callbacks bound
 * to the fixture count into one shared counter, so the expected counts are running totals within a
 * test. The last test needs no panel and feeds answers to ShareManager directly.
 */
#include "text/share.h"

#include "account/global_data.h"
#include "engine/audio/audio_source.h"
#include "engine/storage/files.h"
#include "features/share/share_node.h"
#include "framework/translate.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/simulated_dialog.h"
#include "platform/native_photos_tool.h"
#include "support/game.h"
#include "text/common.h"

namespace {

using engine::Picture, engine::PixelSize;
using Bytes = std::vector<uint8_t>;

struct Sharing : GameTest {
  Action countClose() {
    return Bind(this, [this] { ++closes; });
  }
  /// Shares by that button, and gives what the host was asked.
  engine::HostCall shareBy(const std::string& button, const std::string& method) {
    // The outcome has to be lined up before the tap that brings the dialog up.
    SimulatedDialog::ScriptNext(SimulatedDialog::Outcome::Succeed);
    tap("ShareNode/" + button);
    runUntil([&] { return tipText() == Translate(text::kShareSucceeded); });
    closeTips();
    // Takes the first call listed for the method, so a test that shared twice by one method would
    // get the older call again.
    return DesktopHost::Install().CallsTo(method).at(0);
  }
  // Bytes that cannot be measured give a size of zero, which matches none of the sizes expected
  // here, so a broken picture fails the comparison.
  static PixelSize SizeOf(const Bytes& jpeg) {
    return Picture::Measure(std::string(jpeg.begin(), jpeg.end())).value_or(PixelSize(0));
  }

  int closes = 0;
};

TEST_F(Sharing, ACountryCardIsSharedAsALinkToItsScreenshotOrSaved) {
  signIn();
  runFor(1);  // The card is still fading in.
  tap("MainNode/MOXIGE/btn_share");
  reach("ShareNode/btnSave");
  screenshot("share_screenshot");
  const engine::HostCall call = shareBy("btnWechatRound", "ShareUrl");
  EXPECT_EQ(call.Arg<int32_t>(0), 1);
  EXPECT_THAT(call.Arg<std::string>(1), testing::StartsWith(settings.product.shareLandingPage + "http"));
  EXPECT_EQ(SizeOf(call.Arg<Bytes>(4)), PixelSize(150));
  // A share to Moments lands as such, and with the link's picture.
  std::vector<std::string> shares;
  for (const auto& file : std::filesystem::directory_iterator(dataFolder() / "Shares"))
    shares.push_back(file.path().filename().string());
  // Directory order is unspecified. Sorting puts the .jpg before the .txt of the same stem, and
  // the picture is read from shares[0] below.
  std::ranges::sort(shares);
  ASSERT_THAT(shares, testing::ElementsAre(testing::MatchesRegex("moments_.*\\.jpg"),
                                           testing::MatchesRegex("moments_.*\\.txt")));
  const std::string picture = *engine::ReadFile(dataFolder() / "Shares" / shares[0]);
  EXPECT_EQ(SizeOf({picture.begin(), picture.end()}), PixelSize(150));
  // The report is awaited, since reading index 0 needs one to be there.
  runUntil([&] { return !received(protocol::REPORT_SHARE_C2S).empty(); });
  EXPECT_EQ(received(protocol::REPORT_SHARE_C2S)[0].reportshare().pagename(), "ShareMainNode");

  tap("MainNode/MOXIGE/btn_share");
  const Vec2 save = reach("ShareNode/btnSave");
  // The position is kept from before the first tap, so the second one can land while the panel is
  // already closing. Two quick taps must still save a single photo.
  tapAt(save);
  tapAt(save);
  waitUntilGone("ShareNode");
  const std::filesystem::directory_iterator photos(NativePhotosTool::PhotoFolder());
  // A default directory iterator is the end, so the distance is the number of files in the folder.
  EXPECT_EQ(std::distance(photos, {}), 1);
}

TEST_F(Sharing, AScreenshotSoundsOnlyWhileTheSoundIsOn) {
  signIn();
  runFor(1);
  for (const bool isOn : {true, false}) {
    SCOPED_TRACE(isOn ? "on" : "off");
    GlobalData::Instance().SetIsAudio(isOn);
    tap("MainNode/MOXIGE/btn_share");
    // Read straight after the opening tap, before more time passes in which the sound could end by
    // itself.
    EXPECT_EQ(get<engine::AudioSource>("ShareNode")->isPlaying(), isOn);
    reach("ShareNode/btnSave");
    tap("ShareNode/btnClose");
    waitUntilGone("ShareNode");
  }
}

TEST_F(Sharing, EveryKindReachesItsAppAndEveryCloseIsHeardOnce) {
  signIn();
  ShareNode::RecommendToFriend(countClose());
  screenshot("share_link");
  EXPECT_FALSE(isShown("ShareNode/btnSave"));
  const engine::HostCall link = shareBy("btnQQ", "QQShareUrl");
  EXPECT_EQ(link.Arg<std::string>(1), Translate(text::kShareInvitation));
  EXPECT_EQ(link.Arg<std::string>(2), settings.product.webSite);
  // This argument is the path of a file, not the bytes themselves, so the picture is loaded from
  // disk before it is decoded.
  EXPECT_TRUE(Picture::Decode(engine::ReadFile(link.Arg<std::string>(3)).value_or("")));

  ShareNode::OpenSharePanelForImage("page", Picture({300, 100}, {200, 0, 0, 255}), countClose());
  const engine::HostCall picture = shareBy("btnWechat", "ShareImage");
  // The picture goes out twice: at its own 300 by 100, and as a small one of a fixed size.
  EXPECT_EQ(SizeOf(picture.Arg<Bytes>(1)), PixelSize(300, 100));
  EXPECT_EQ(SizeOf(picture.Arg<Bytes>(2)), PixelSize(150));

  ShareNode::OpenSharePanelForText("page", text::kAppName, countClose());
  tap("ShareNode/btnQQ");
  EXPECT_FALSE(isShown("SimulatedDialog"));
  // Sharing text by this button brings no dialog, yet the close is heard: one each for the link,
  // the picture and the text.
  EXPECT_EQ(closes, 3);

  ShareNode::RecommendToFriend(countClose());
  // Opened twice in a row, the panel owes two callbacks. One close, even when tapped twice, must
  // bring the count from 3 to 5 and no further.
  ShareNode::RecommendToFriend(countClose());
  const Vec2 cancel = reach("ShareNode/btnClose");
  tapAt(cancel);
  tapAt(cancel);
  waitUntilGone("ShareNode");
  EXPECT_EQ(closes, 5);
}

TEST_F(Sharing, OnlyASuccessReachesTheListenerAndOnlyOnce) {
  signIn();
  ShareManager::Instance().SetShareWechatCallBack(Bind(this, [this] { ++closes; }));
  const struct {
    const char *method, *answer, *tip;
    // The total heard so far, not the calls of this row, so the order of the rows matters. A QQ
    // success leaves it at 0, the first WeChat success makes it 1, and the second keeps it there
    // because the listener is already spent.
    int heard;
  } cases[] = {
      {"WechatCallBack", "-2", text::kShareCancelled, 0},
      {"WechatCallBack", "ErrorUserCancel", text::kShareCancelled, 0},
      {"WechatCallBack", "-77", text::kShareFailed, 0},
      {"WechatCallBack", "nonsense", text::kShareFailed, 0},
      {"QQCallBack", "1", text::kShareCancelled, 0},
      {"QQCallBack", "2", text::kShareFailed, 0},
      {"QQCallBack", "0", text::kShareSucceeded, 0},
      {"WechatCallBack", "0", text::kShareSucceeded, 1},
      {"WechatCallBack", "Success", text::kShareSucceeded, 1},
  };
  for (const auto& [method, answer, tip, heard] : cases) {
    engine::HostBridge::Answer("ShareManager", method, answer);
    runUntil([&] { return !tipText().empty(); });
    EXPECT_EQ(tipText(), Translate(tip)) << method << answer;
    EXPECT_EQ(closes, heard) << method << answer;
    // Without this the next row would find the old tip and stop waiting at once.
    closeTips();
  }
}

}  // namespace
