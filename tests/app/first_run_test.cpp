/*
 * Checks the app's first start, from the agreement through the guide to the hub, and what a
 * restart carries over from it. The list of received logins shows that nobody is signed in before
 * agreeing. Broken bundles are offered before launch, because the game fetches them while it
 * starts. One test holds the data folder read-only for its whole length.
 */
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "framework/translate.h"
#include "net/socket_client.h"
#include "support/updates.h"
#include "text/start.h"

namespace {

using testing::Contains, testing::HasSubstr;

/// Makes a folder read-only for as long as it lives, to this thread even when it runs as root.
class ReadOnly {
 public:
  explicit ReadOnly(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::permissions(folder_,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    OverrideRights(false);
  }
  // Raises the capability again before it restores the owner's right to write, the reverse of the
  // constructor's order.
  ~ReadOnly() {
    OverrideRights(true);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  // A copy would restore the rights when it was destroyed, while the original still counted on the
  // folder being read-only.
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;

 private:
  /// Root passes over the rights of files while it holds this capability in effect.
  static void OverrideRights(bool on) {
    // A pid of 0 means the calling thread. Version 3 of the interface spreads the capabilities
    // over two structures of 32 bits each, and CAP_DAC_OVERRIDE lies in the first.
    __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
    std::array<__user_cap_data_struct, 2> data{};
    ASSERT_EQ(syscall(SYS_capget, &header, data.data()), 0);
    constexpr uint32_t kOverride = 1u << CAP_DAC_OVERRIDE;
    // Switching off clears the bit in the effective set only; it stays permitted, which is what
    // lets the destructor raise it again. Switching on takes the bit from the permitted set, so
    // for a user who never had it nothing changes and the call does not ask for too much.
    data[0].effective =
        on ? data[0].effective | (data[0].permitted & kOverride) : data[0].effective & ~kOverride;
    ASSERT_EQ(syscall(SYS_capset, &header, data.data()), 0);
  }

  std::filesystem::path folder_;
};

struct FirstRun : GameTest {
  /// As a window would, every frame, and so with large pictures decoded on another thread.
  void beforeFrame() override {
    GameTest::beforeFrame();
    if (drawing) Screen::BuildDrawList();
  }

  // Off by default, so only a test that sets it before launch builds a draw list in every frame.
  bool drawing = false;
};

TEST_F(FirstRun, LeadsThroughAgreementAndGuideToAGuestWhoReturnsByToken) {
  // Holding the answer keeps the start page up long enough for its picture.
  stallNext("/status");
  launch();
  screenshot("start", 1);
  releaseStalled();
  waitFor("AgreementNode/btnAngree");
  screenshot("agreement_choice");
  tap("AgreementNode/btnAngree");
  screenshot("guide_1");
  // Back must leave the guide open, as the drag to its second page needs it.
  back();
  drag("GuideNode/panelView", {-700, 0}, 30);
  screenshot("guide_2");
  tap("GuideNode/btnNext");
  screenshot("guide_3");
  EXPECT_FALSE(isShown("GuideNode/tips"));
  // Agreeing is not enough to sign in: the guest login is sent only after btnEnter.
  EXPECT_THAT(received(protocol::REQUEST_LOGIN_C2S), testing::IsEmpty());
  tap("GuideNode/btnEnter");
  waitForHub();

  for (const char* gone : {"GuideNode", "AgreementNode", "StartPage/splash"})
    EXPECT_FALSE(isShown(gone)) << gone;
  EXPECT_EQ(clientHoldings(), server().GetHoldings());
  EXPECT_EQ(received(protocol::REPORT_PHONE_INFO_C2S).size(), 1u);
  EXPECT_EQ(received(protocol::REPORT_USER_INFO_C2S).size(), 1u);
  const std::string userId = UserInfoModel::Instance().UserId();
  const std::string token = UserInfoModel::Instance().CurrentToken();
  runFor(20.5);
  const auto beats = received(protocol::SYSTEM_HEART_C2S);
  ASSERT_EQ(beats.size(), 2u);
  EXPECT_EQ(beats[0].token(), token);

  restart();
  waitForHub();
  // The requests from before the restart are still in the list, so the first is the guest login
  // and the second the one by the stored token.
  const auto logins = received(protocol::REQUEST_LOGIN_C2S);
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0].requestlogin().logintype(), protocol::LOGIN_BY_GUEST);
  EXPECT_EQ(logins[1].requestlogin().logintype(), protocol::LOGIN_BY_TOKEN);
  EXPECT_EQ(logins[1].requestlogin().token(), token);
  EXPECT_EQ(UserInfoModel::Instance().UserId(), userId);
}

TEST_F(FirstRun, TheGuideMayCloseAndTheAppStopWhileItsLargePicturesDecode) {
  drawing = true;
  launch();
  tap("AgreementNode/btnAngree");
  waitFor("GuideNode");
  // Clears a redraw that is already pending, so that the next TakeRedraw tells only of what this
  // one BuildDrawList asked for.
  engine::Scene::Current().TakeRedraw();
  Screen::BuildDrawList();
  // Its pictures are too large for a frame, and are still on their way when the app stops.
  EXPECT_TRUE(engine::Scene::Current().TakeRedraw());
  restart();
  waitForHub();
}

TEST_F(FirstRun, APlayerWhoDeclinedIsAskedAgain) {
  launch();
  tap("AgreementNode/btnCacle");
  screenshot("agreement_refused");
  tap("ChooseTip/btnSure");
  EXPECT_TRUE(engine().quitting());
  restart();
  waitFor("AgreementNode");
  // Declining must not be stored as an answer, and the restart must not sign in while the question
  // is open.
  EXPECT_THAT(received(protocol::REQUEST_LOGIN_C2S), testing::IsEmpty());
}

TEST_F(FirstRun, AGuideThatCannotOpenIsPassedOver) {
  // The XML is well formed but holds a bare Object instead of a guide, so it fails when the guide
  // is opened, and the player still reaches the hub.
  OfferBundles(
      *this, "1.0.1",
      {{"uiresources/node/guidenode/prefab/guidenode", {{"guidenode.xml", R"(<Object name="x"/>)"}}}});
  launch();
  tap("AgreementNode/btnAngree");
  waitForHub();
  EXPECT_THAT(takeErrors(), Contains(HasSubstr("The guide cannot open")));
}

TEST_F(FirstRun, AnAgreementThatCannotOpenSaysSoAndQuits) {
  // The XML breaks off inside its first tag. Unlike the guide, the agreement cannot be passed
  // over, so the app says so and quits.
  OfferBundles(*this, "1.0.1",
               {{"uiresources/node/agreementnode", {{"agreementnode.xml", "<AgreementNode"}}}});
  launch();
  runUntil([&] { return tipText() == Translate(text::kResourcesDamaged); });
  EXPECT_THAT(takeErrors(), Contains(HasSubstr("The agreement cannot open")));
  tap("AlertTip/btnSure");
  EXPECT_TRUE(engine().quitting());
  EXPECT_THAT(received(protocol::REQUEST_LOGIN_C2S), testing::IsEmpty());

  // The next start fetches a sound agreement, and asks again: nobody has agreed yet.
  std::filesystem::remove(serverFolder() / "content/bundles/uiresources/node/agreementnode");
  // A higher version makes the next start look for updates again, now that the broken bundle is
  // gone from the server.
  OfferBundles(*this, "1.0.2", {});
  restart();
  waitFor("AgreementNode/btnAngree");
  EXPECT_THAT(received(protocol::REQUEST_LOGIN_C2S), testing::IsEmpty());
  takeErrors();
}

TEST_F(FirstRun, AFolderThatCannotBeWrittenIsToldOfOnceAndWhere) {
  // Declared before launch, so that the folder is read-only from the first write until the test
  // ends.
  const ReadOnly readOnly(dataFolder());
  launch();
  const std::string told = Translate(text::kCannotSave, dataFolder().string());
  runUntil([&] { return tipText() == told; });
  screenshot("cannot-save");
  closeTips();
  waitFor("AgreementNode/btnAngree");
  // Leaves time for a second notice, which would show up as the same tip.
  runFor(5);
  EXPECT_NE(tipText(), told) << "it is told once";
  EXPECT_THAT(takeErrors(), Contains(HasSubstr("cannot be saved")));
}

}  // namespace
