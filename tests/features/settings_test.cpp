/*
 * Works through the settings screen and its popups by taps, and compares what they show with the
 * client's stored settings, the server's holdings and the calls recorded by the desktop host. The
 * fixture's open() signs in as a guest, so tests that need a linked account link it themselves.
 * The tests on linking lose, repeat or delay the link's reply or the profile, and each time the
 * client must end with the gold the server holds.
 */
#include "text/settings.h"

#include "account/global_data.h"
#include "account/login_node.h"
#include "account/user_info_model.h"
#include "engine/device/device.h"
#include "features/rest_reminder/time_clock_tip_node.h"
#include "features/settings/help_tip.h"
#include "framework/audio_manager.h"
#include "framework/node_manager.h"
#include "framework/translate.h"
#include "net/message_processor.h"
#include "platform/desktop/desktop_host.h"
#include "support/travel.h"
#include "text/login.h"
#include "text/rest_reminder.h"
#include "ui/widgets/pointer_listener.h"
#include "util/host_classes.h"

namespace {

using testing::IsEmpty, testing::SizeIs;

struct Settings : GameTest {
  void open(bool vip = false) {
    signIn();
    setHoldings({.vip = vip});
    OpenMenuEntry(*this, "btn_setting");
  }
  static GlobalData& data() { return GlobalData::Instance(); }
};

TEST_F(Settings, SwitchesAreKeptAndMembersFeaturesAreOfferedToOthers) {
  open();
  screenshot("settings");
  const bool music = data().IsBgm(), sound = data().IsAudio();
  // Music is switched once and sound twice, so after the restart music must differ from its first
  // value and sound must equal it.
  tap("SettingNode/music");
  tap("SettingNode/sound");
  tap("SettingNode/sound");

  tap("SettingNode/autoTag");
  EXPECT_EQ(tipText(), Translate(text::kAutoTagIsForVip));
  tap("ChooseTip/btnSure");
  tap("VipNode/btnClose");
  tap("btnTimeClock");
  tap("VipBuyGuideTipNode/btnClose");

  setHoldings({.vip = true, .bulbs = 3});
  // Members are subject to the connection too: while offline, the tap on autoTag brings a tip and
  // must leave the setting off.
  engine::Device::SetReachability(engine::Reachability::None);
  waitFor("AlertTip");
  closeTips();
  tap("SettingNode/autoTag");
  waitFor("ChooseTip");
  closeTips();
  EXPECT_FALSE(data().IsAutoTag());
  engine::Device::SetReachability(engine::Reachability::LocalNetwork);
  tap("SettingNode/autoTag");

  // Starting again means that the values checked below come from what was saved and not from
  // memory.
  restart();
  waitForHub();
  EXPECT_NE(data().IsBgm(), music);
  EXPECT_EQ(data().IsAudio(), sound);
  EXPECT_TRUE(data().IsAutoTag());
}

TEST_F(Settings, AButtonsOwnSoundPlaysOnlyWhileTheSoundIsOn) {
  open();
  PointerListener::Get(find("SettingNode/sound"), "BtnClick");
  ASSERT_FALSE(data().IsAudio());
  tap("SettingNode/sound");
  // The tap has turned the sound on, yet it is silent itself, because the sound was still off when
  // the button was pressed.
  EXPECT_FALSE(AudioManager::Instance().IsPlayingSound());
  ASSERT_TRUE(data().IsAudio());
  tap("SettingNode/sound");
  // The reverse: this tap turns the sound off, but its own click still plays.
  EXPECT_TRUE(AudioManager::Instance().IsPlayingSound());
}

TEST_F(Settings, TheRestReminderTakesTheChoiceInTheMiddleOfItsWheel) {
  open(/*vip=*/true);
  EXPECT_EQ(textOf("timeClockText"), "15");
  tap("btnTimeClock");
  screenshot("rest_picker");
  // The pause before letting go keeps the wheel from being flung past the choice.
  drag("rectCenter", {0, 240}, /*pauseFrames=*/10);
  runFor(0.5);
  tap("btnSetting");
  waitUntilGone("TimeClockTipNode");
  const int chosen = data().CurClockType();
  EXPECT_EQ(textOf("timeClockText"), "25");
  // The setting is kept in seconds while the screen shows minutes: 25 becomes 1500.
  EXPECT_EQ(data().CurClockTime, 25 * 60);

  int resets = 0;
  // Swaps the screen's own action for a counter and keeps the old one. It must be put back before
  // the last part, where the screen's text has to follow the choice again.
  const Action showChoice =
      std::exchange(TimeClockTipNode::resetAction(), Bind(this, [&resets] { ++resets; }));
  tap("btnTimeClock");
  tap("rectCenter/4");
  tap("btnCancle");
  waitUntilGone("TimeClockTipNode");
  // Cancelling discards the choice tapped on the wheel, and still runs the reset action once.
  EXPECT_EQ(data().CurClockType(), chosen);
  EXPECT_EQ(resets, 1);

  TimeClockTipNode::resetAction() = showChoice;
  tap("btnTimeClock");
  tap("rectCenter/3");
  tap("rectCenter/2");
  tap("btnSetting");
  EXPECT_EQ(textOf("timeClockText"), Translate(text::kRestReminderOff));
  // With the reminder off a word stands in place of the number, so the unit beside it must go.
  EXPECT_FALSE(isShown("timeClockUnit"));
}

TEST_F(Settings, ALevelGoesOnAfterItsReminderWasChanged) {
  signIn();
  setHoldings({.vip = true});
  // Two seconds, so that the reminder falls due soon after the level is entered.
  data().CurClockTime = 2;
  WinLevelsBefore(*this, 1002);
  EnterLevel(*this, 1002);
  // Declining the tip leads to the picker on top of the running level.
  tap("ChooseTip/btnCancel");
  tap("rectCenter/4");
  tap("btnSetting");
  waitUntilGone("TimeClockTipNode");
  EXPECT_EQ(data().CurClockTime, 20 * 60);
  EXPECT_TRUE(isShown("GameNormal/checkerBoard"));
}

TEST_F(Settings, AGuestLinksAccountsAndMayThenSignOut) {
  open();
  EXPECT_FALSE(isShown("btnSignOut"));
  tap("btnBindingWechatOrQQ");
  screenshot("settings_link_accounts");
  tap("bindingThirdTip/btnBindingWechat");
  tap("SimulatedDialog/btnSucceed");
  waitUntilGone("bindingThirdTip");
  closeTips();
  EXPECT_EQ(textOf("bindingWeachtOrQQText"), Translate(text::kOnlyWechatBound));
  // Linking credits a gift, and client and server must agree on the gold afterwards.
  EXPECT_EQ(clientHoldings(), server().GetHoldings());

  tap("btnBindingPhone");
  screenshot("settings_link_phone");
  type("bindingPhoneTip/inputPhoneNum", "13800138000");
  tap("bindingPhoneTip/btnSendCode");
  step(5);
  closeTips();
  type("bindingPhoneTip/inputCode", server().LastPhoneCode());
  tap("bindingPhoneTip/btnBinding");
  waitUntilGone("bindingPhoneTip");
  closeTips();
  EXPECT_EQ(textOf("bindingPhoneText"), Translate(text::kBound));
  // Once a phone is linked, the same button opens a notice instead of the form.
  tap("btnBindingPhone");
  screenshot("settings_linked_phone");
  tap("overBindingTip/btnClose");
  // For a linked player the name leads to the personal details; for a guest it leads to the login
  // screen.
  tap("btnNickName");
  tap("PersonalInfoNode/btnClose");

  reach("btnSignOut");
  screenshot("settings_linked");
  tap("btnSignOut");
  tap("ChooseTip/btnSure");
  waitUntilGone("SettingNode");
  waitFor("LoginNode/loginPanl");
}

TEST_F(Settings, TheGiftForALinkIsCreditedOnceThoughTheProfileIsRefused) {
  signIn();
  traffic().RepeatNext(protocol::REQUEST_BIND_THIRD_ACCOUNT_C2S);
  // With the profile refused twice, the client cannot take its gold from there. It must add the
  // gift from the link's reply, and only once although the link is repeated.
  for (int i = 0; i < 2; ++i) traffic().FailNext(protocol::ERROR_GAME_ERROR, protocol::REQUEST_USER_INFO_C2S);
  LinkWechat(*this);
  runFor(1);
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

// The profile that holds the gift says that the player is no guest, and so no gift is added to it.
TEST_F(Settings, TheGiftForALinkIsNotAddedAgainToAProfileThatCameFirstAndHoldsIt) {
  signIn();
  const int64_t before = clientHoldings().gold;
  holdReplyToNext(protocol::REQUEST_BIND_THIRD_ACCOUNT_C2S);
  NodeManager::OpenNode<LoginNode>();
  tap("LoginNode/btnBindingWechat");
  tap("SimulatedDialog/btnSucceed");
  // A stalled reply shows that the server has already served the link, so the profile asked for
  // next holds the gift.
  runUntil([this] { return traffic().StalledCount() > 0; });
  // Asked once the server has given the gift, and heard before the link's reply.
  MessageProcessor::SendHttpMessage(protocol::REQUEST_USER_INFO_C2S);
  runUntil([&] { return clientHoldings().gold > before; });
  // A later profile would overwrite the gold and hide a gift added twice, so the next one is made
  // to fail.
  traffic().FailNext(503, protocol::REQUEST_USER_INFO_C2S);
  releaseStalled();
  waitUntilGone("LoginNode");
  closeTips();
  runFor(1);
  closeTips();
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(Settings, ALinkWhoseAnswerIsLostReadsTheGiftBack) {
  signIn();
  // The server gives the gift but its reply is lost, so the client can learn of it only by asking
  // for the profile.
  traffic().CutNext(protocol::REQUEST_BIND_THIRD_ACCOUNT_C2S);
  NodeManager::OpenNode<LoginNode>();
  tap("LoginNode/btnBindingWechat");
  tap("SimulatedDialog/btnSucceed");
  runFor(1);
  closeTips();
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
}

TEST_F(Settings, ALinkMadeOnTheLoginScreenIsAnnouncedOnce) {
  open();
  tap("btnNickName");
  tap("LoginNode/btnBindingWechat");
  tap("SimulatedDialog/btnSucceed");
  tap("AlertTip/btnSure");
  // A second announcement would have a second to appear after the first was dismissed.
  runFor(1);
  EXPECT_FALSE(isShown("AlertTip"));
  EXPECT_TRUE(isShown("SettingNode/btnSignOut"));
}

TEST_F(Settings, ItsPopupsLeadToTheMarketAndToCustomerService) {
  // Armed before the screen opens: without an answer to this request, btnCDKEY stays hidden. Only
  // one request fails, so the button is there when the screen is opened again at the end.
  traffic().FailNext(500, protocol::REQUEST_CDK_SHOW_C2S);
  open();
  DesktopHost& host = DesktopHost::Install();
  closeTips();
  EXPECT_FALSE(isShown("btnCDKEY"));

  tap("btnEstimate");
  screenshot("rating");
  host.ServeValue(host_class::Market(), "hasAnyMarketInstalled", 1);
  tap("estimateTip/btnGo");
  EXPECT_THAT(host.CallsTo("OpenMarket"), SizeIs(1));
  back();

  tap("btnContactUs");
  screenshot("contact");
  tap("copyQQGroup");
  EXPECT_EQ(engine::Device::Clipboard(), settings.product.qqGroupNumber);
  EXPECT_EQ(tipText(), Translate(text::kQqGroupCopied));
  // QQ is opened a moment after the tap, so the call is looked for only after a short wait.
  runFor(0.6);
  EXPECT_THAT(host.CallsTo("OpenQQ"), SizeIs(1));
  closeTips();
  tap("copyWechat");
  // Leaving the popup at once must cancel the delayed opening of WeChat. The second that follows
  // is longer than the wait QQ needed.
  back();
  runFor(1);
  EXPECT_THAT(host.CallsTo("OpenWeChat"), IsEmpty());
  closeTips();

  // The popup is inactive while closed, so the search has to include inactive objects.
  waitFor("SettingNode")->GetInChildren<HelpTip>(/*includeInactive=*/true)->Open();
  screenshot("help");
  tap("helpTip/btnClose");
  tap("btnAbout");
  tap("AboutNode/btnClose");
  tap("SettingNode/header/btnClose");
  waitUntilGone("SettingNode");
  OpenMenuEntry(*this, "btn_setting");
  tap("btnCDKEY");
  waitFor("inputCDKEYTip");
}

}  // namespace
