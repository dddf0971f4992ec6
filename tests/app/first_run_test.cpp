#include "account/global_data.h"
#include "account/user_info_model.h"
#include "framework/translate.h"
#include "net/socket_client.h"
#include "support/updates.h"
#include "text/start.h"

namespace {

using testing::Contains, testing::HasSubstr;

struct FirstRun : GameTest {
  /// As a window would, every frame, and so with large pictures decoded on another thread.
  void beforeFrame() override {
    GameTest::beforeFrame();
    if (drawing) Screen::BuildMeshes();
  }

  bool drawing = false;
};

TEST_F(FirstRun, LeadsThroughAgreementAndGuideToAGuestWhoReturnsByToken) {
  stallNext("/status");
  launch();
  screenshot("start", 1);
  releaseStalled();
  waitFor("AgreementNode/btnAngree");
  screenshot("agreement_choice");
  tap("AgreementNode/btnAngree");
  screenshot("guide_1");
  back();
  drag("GuideNode/panelView", {-700, 0}, 30);
  screenshot("guide_2");
  tap("GuideNode/btnNext");
  screenshot("guide_3");
  EXPECT_FALSE(isShown("GuideNode/tips"));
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
  engine::Scene::Current().TakeRedraw();
  Screen::BuildMeshes();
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
  EXPECT_THAT(received(protocol::REQUEST_LOGIN_C2S), testing::IsEmpty());
}

TEST_F(FirstRun, AGuideThatCannotOpenIsPassedOver) {
  OfferBundles(
      *this, "1.0.1",
      {{"uiresources/node/guidenode/prefab/guidenode", {{"guidenode.xml", R"(<Object name="x"/>)"}}}});
  launch();
  tap("AgreementNode/btnAngree");
  waitForHub();
  EXPECT_THAT(takeErrors(), Contains(HasSubstr("The guide cannot open")));
}

TEST_F(FirstRun, AnAgreementThatCannotOpenSaysSoAndQuits) {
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
  OfferBundles(*this, "1.0.2", {});
  restart();
  waitFor("AgreementNode/btnAngree");
  EXPECT_THAT(received(protocol::REQUEST_LOGIN_C2S), testing::IsEmpty());
  takeErrors();
}

}  // namespace
