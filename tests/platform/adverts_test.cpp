/*
 * Plays adverts on the desktop's simulated networks and checks what the player gets, what is
 * reported to the server and what stays on the screen. A test usually sets the order of networks,
 * scripts how the next advert will behave, asks for one and then reads the count of rewards and
 * the new reports. The advert manager and its controller are singletons, so the state one request
 * leaves behind meets the next, and many of the checks are about exactly that.
 */
#include "account/user_info_model.h"
#include "engine/storage/settings_store.h"
#include "net/message_event_pool_manager.h"
#include "platform/ads/ad_manager.h"
#include "platform/ads/advertisement_callback.h"
#include "platform/desktop/simulated_advert.h"
#include "protocol/base64.h"
#include "support/game.h"
#include "util/constants.h"

namespace {

using enum AdType;
using enum SimulatedAdvert::Outcome;
using protocol::BAIDU, protocol::CHUAN_SHAN_JIA, protocol::TENG_XUN;
using protocol::PlatformType;
using testing::ElementsAre, testing::IsEmpty;

struct Adverts : GameTest {
  Adverts() { signIn(); }

  static AdManager& ads() { return AdManager::Instance(); }
  static AdvertisementCallback& controller() { return AdvertisementCallback::Instance(); }

  // A banner still on show is destroyed first, so the new order does not start with one from the
  // network before.
  static void usePlayOrder(std::vector<PlatformType> order, bool isNewUser = false) {
    ads().Destroy(Banner);
    Constants::SetplatformTypes() = std::move(order);
    controller().IsFirstOpen(isNewUser);
  }

  void askForVideo() {
    // Counting in the callback lets a test see a reward paid twice, which a flag would hide.
    ads().PlayRewarded(protocol::STORE, Bind(this, [this] { ++rewards; }));
    step(5);
  }

  /// The reports since the last call, each as "NETWORK OPERATION EVENT id".
  std::vector<std::string> takeReports() {
    // The traffic holds every report since the start, so a running index marks those already
    // taken. Calling this and ignoring the result skips the reports made so far.
    const auto all = received(protocol::REPORT_ADVERT_RECORD_C2S);
    std::vector<std::string> lines;
    for (; reportsTaken < all.size(); ++reportsTaken) {
      const auto& report = all[reportsTaken].reportadvertrecord();
      lines.push_back(fmt::format("{} {} {} {}", PlatformType_Name(report.platform_type()),
                                  AdvertOperateType_Name(report.advert_operate_type()),
                                  PlayType_Name(report.playtype()), report.advertid()));
    }
    return lines;
  }

  int rewards = 0;
  size_t reportsTaken = 0;
};

// While a video plays, the game's clock stands still and a second request is refused without
// calling its callback. The reward is due only once the video is gone. The order of the reports is
// part of the check: BAIDU sends its click before its show, the other two send the show first.
TEST_F(Adverts, EachNetworkRewardsOnceAtItsOwnMoment) {
  struct Case {
    PlatformType network;
    int rewardsWhilePlaying;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {CHUAN_SHAN_JIA,
       0,
       {"CHUAN_SHAN_JIA STORE SHOW_TYPE NU_900000006", "CHUAN_SHAN_JIA STORE CLICK_TYPE NU_900000006"}},
      {TENG_XUN,
       0,
       {"TENG_XUN STORE SHOW_TYPE NU_1000000000000004", "TENG_XUN STORE CLICK_TYPE NU_1000000000000004"}},
      {BAIDU, 0, {"BAIDU STORE CLICK_TYPE NU_1000006", "BAIDU STORE SHOW_TYPE NU_1000006"}}};
  for (const Case& expected : cases) {
    SCOPED_TRACE(PlatformType_Name(expected.network));
    rewards = 0;
    usePlayOrder({expected.network}, /*isNewUser=*/true);
    askForVideo();
    EXPECT_EQ(rewards, expected.rewardsWhilePlaying);
    EXPECT_EQ(Clock::TimeScale(), 0);
    ads().PlayRewarded(protocol::UNLOCK, [] { ADD_FAILURE() << "a second request was accepted"; });
    screenshot("advert_video");
    tap("SimulatedVideo/btnVisit");
    waitUntilGone("SimulatedVideo");
    step(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Clock::TimeScale(), 1);
    EXPECT_FALSE(AdvertisementCallback::IsAplly());
    EXPECT_EQ(takeReports(), expected.reports);
  }

  // The order is still the last one set, BAIDU alone. Its second video is reported with an RC_ id
  // instead of NU_, and leaving it with the back key sends no click.
  askForVideo();
  back();
  step(3);
  EXPECT_THAT(takeReports(), ElementsAre("BAIDU STORE SHOW_TYPE RC_1000003"));
}

TEST_F(Adverts, NoFillEndsTheRequestAndLeavesNothingBehind) {
  for (const PlatformType network : {CHUAN_SHAN_JIA, TENG_XUN, BAIDU}) {
    SCOPED_TRACE(PlatformType_Name(network));
    rewards = 0;
    usePlayOrder({network});
    SimulatedAdvert::Script(RewardedViewo, NoFill);
    askForVideo();
    EXPECT_EQ(rewards, 0);
    // The second request succeeds only if the unfilled one has released the controller. Just one
    // report is expected for the two, since an advert that never showed is not reported.
    SimulatedAdvert::Script(RewardedViewo, CompleteAtOnce);
    askForVideo();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(takeReports().size(), 1u);
  }
}

TEST_F(Adverts, ARequestBeforeThePlayOrderEndsAndTheNextOneIsServed) {
  controller().SetADSAdvertiser(AdvertisementCallback::kNoNetwork);
  askForVideo();
  EXPECT_EQ(rewards, 0);
  // The request has to end even with no network to serve it, or every later one would be refused
  // as a second request.
  EXPECT_FALSE(AdvertisementCallback::IsAplly());

  Constants::SetplatformTypes() = std::vector{CHUAN_SHAN_JIA};
  controller().IsFirstOpen(false);
  SimulatedAdvert::Script(RewardedViewo, CompleteAtOnce);
  askForVideo();
  EXPECT_EQ(rewards, 1);
}

TEST_F(Adverts, AFailedTencentVideoIsServedByTheFallback) {
  usePlayOrder({TENG_XUN});
  SimulatedAdvert::Script(RewardedViewo, NoFill);
  ads().PlayRewarded(protocol::FINISH, Bind(this, [this] { ++rewards; }));
  // One step lets the first request fail under NoFill. The script is changed before the rest of
  // the time runs, so the fallback's video finds an advert.
  step();
  SimulatedAdvert::Script(RewardedViewo, CompleteAtOnce);
  step(5);
  EXPECT_EQ(rewards, 1);
  EXPECT_THAT(takeReports(), ElementsAre("TENG_XUN FINISH SHOW_TYPE RC_900000003"));
}

/// Passes everything on to the desktop's kit, and keeps hold of the last video it made.
class TencentKitWatch final : public tencent_kit::Kit {
 public:
  static TencentKitWatch& Install() {
    // Moving the kit out leaves the slot empty until the watch is put in, so nothing may ask for a
    // kit in between.
    auto watch = std::make_unique<TencentKitWatch>(std::move(Installed()));
    TencentKitWatch& installed = *watch;
    Installed() = std::move(watch);
    return installed;
  }

  explicit TencentKitWatch(std::unique_ptr<Kit> inner) : inner_(std::move(inner)) {}

  void Init(const std::string& appId) override { inner_->Init(appId); }
  std::unique_ptr<tencent_kit::BannerAd> CreateBanner(const std::string& placement,
                                                      engine::Vec2 size) override {
    return inner_->CreateBanner(placement, size);
  }
  std::unique_ptr<tencent_kit::RewardedAd> CreateRewarded(const std::string& placement) override {
    auto video = inner_->CreateRewarded(placement);
    // Only a look at the video: the caller owns it, so the pointer is good no longer than the
    // caller keeps it.
    lastVideo = video.get();
    return video;
  }
  void AddView(const engine::HostObject& activity, const tencent_kit::BannerAd& banner) override {
    inner_->AddView(activity, banner);
  }
  void RemoveView(const engine::HostObject& activity, const tencent_kit::BannerAd& banner) override {
    inner_->RemoveView(activity, banner);
  }

  tencent_kit::RewardedAd* lastVideo = nullptr;

 private:
  std::unique_ptr<Kit> inner_;
};

TEST_F(Adverts, LateOrRepeatedNewsNeitherPaysNorLosesAReward) {
  // Sends news to the controller through the host bridge, by the name of the method, as if it came
  // from the platform.
  const auto answer = [this](const char* method) {
    engine::HostBridge::Answer(AdvertisementCallback::kName, method, "true");
    step(2);
  };
  usePlayOrder({CHUAN_SHAN_JIA});
  ads().Play(Banner);  // It has no fill, so its handlers stay attached.
  step(3);
  askForVideo();
  // News of a banner must not be mistaken for news of the video that is playing, however often it
  // comes.
  for (int shows = 0; shows < 2; ++shows) controller().csj.bannerShowEvt(true);
  answer("OnActionVideoEnd");
  answer("OnPlayVideoFaild");
  // For this network neither message settles anything: no reward is paid and the request stays
  // open.
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(AdvertisementCallback::IsAplly());
  // Closed before its end, the video pays nothing, and news of a close that comes after pays nothing either.
  tap("SimulatedVideo/btnClose");
  controller().csj.rewardedHideEvt(true);
  EXPECT_EQ(rewards, 0);

  usePlayOrder({BAIDU});
  askForVideo();
  // For BAIDU the same message does pay, so the second one tests that a request is settled only
  // once.
  answer("OnActionVideoEnd");
  answer("OnActionVideoEnd");
  EXPECT_EQ(rewards, 1);

  // An error after this network's video has begun pays nothing, and must not start another video.
  const TencentKitWatch& tencent = TencentKitWatch::Install();
  usePlayOrder({TENG_XUN});
  // Drops the reports of the BAIDU video, so that the checks below see those of this network only.
  takeReports();
  askForVideo();
  tencent.lastVideo->listener->OnError({.code = 5, .message = "the video broke off"});
  step(5);
  EXPECT_FALSE(AdvertisementCallback::IsAplly());
  // A second video would have sent a second report of a show, so a single one proves that none was
  // started.
  EXPECT_THAT(takeReports(), ElementsAre(testing::StartsWith("TENG_XUN STORE SHOW_TYPE")));
  tap("SimulatedVideo/btnClose");
  step(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_THAT(takeReports(), IsEmpty());
}

TEST_F(Adverts, TheReplyToAViewReportIsNeverTakenForAReward) {
  // The listener fails the test if the reply is handed on at all, even though it names the same
  // operation as the reward being waited for.
  MessageEventPoolManager::AddMessageListener(protocol::REPORT_ADVERT_RECORD_S2C, [] { ADD_FAILURE(); });
  // Has to be set up before the video is asked for, because the report goes out while it is
  // playing. Partial serialising skips protobuf's check for required fields.
  traffic().AnswerNext(
      [] {
        protocol::Msg_S2C reply;
        reply.set_protoid(protocol::REPORT_ADVERT_RECORD_S2C);
        reply.mutable_reportadvertrecord()->set_advert_operate_type(protocol::STORE);
        return protocol::EncodeBase64(reply.SerializePartialAsString());
      }(),
      protocol::REPORT_ADVERT_RECORD_C2S);
  askForVideo();
  EXPECT_EQ(takeReports().size(), 1u);
}

TEST_F(Adverts, AReturningUserMovesOnAfterEveryTenRequests) {
  SimulatedAdvert::Script(RewardedViewo, CompleteAtOnce);
  const auto networksOf = [this](int requests) {
    std::string initials;
    for (int i = 0; i < requests; ++i) {
      askForVideo();
      // The first letters C, T and B are enough to tell the networks apart.
      initials += PlatformType_Name(controller().mAdvertisement).front();
    }
    return initials;
  };
  usePlayOrder({CHUAN_SHAN_JIA, TENG_XUN}, /*isNewUser=*/true);
  // Eleven requests go one past the limit of ten, yet a new user stays with the first network and
  // no count is stored.
  EXPECT_EQ(networksOf(11), "CCCCCCCCCCC");
  EXPECT_FALSE(engine::SettingsStore::HasKey("StoringData"));

  // An empty order falls back to BAIDU, CHUAN_SHAN_JIA, TENG_XUN. With ten requests each, 41 make
  // one full round of 30, ten more for B and the first for C. Together with the eleven before,
  // that is 52 rewards.
  usePlayOrder({});
  EXPECT_EQ(networksOf(41), "BBBBBBBBBBCCCCCCCCCCTTTTTTTTTTBBBBBBBBBBC");
  EXPECT_EQ(rewards, 52);

  usePlayOrder({TENG_XUN});  // Shorter than where the rotation stood.
  EXPECT_EQ(networksOf(9), "TTTTTTTTT");

  signIn();  // The count outlasts a restart; the place in the order does not.
  SimulatedAdvert::Script(RewardedViewo, CompleteAtOnce);
  EXPECT_EQ(networksOf(1), "T");
}

// The splash is reported for CHUAN_SHAN_JIA although the order names only BAIDU. The order decides
// just the banner that follows when the splash closes.
TEST_F(Adverts, TheSplashLeadsToABannerThatMembersDoNotSee) {
  SimulatedAdvert::Script(Splash, Show);
  SimulatedAdvert::Script(Banner, Show);
  usePlayOrder({BAIDU}, /*isNewUser=*/true);
  ads().Play(Splash);
  screenshot("advert_splash");
  tap("SimulatedSplash/btnClose");
  screenshot("advert_banner");
  EXPECT_THAT(takeReports(), ElementsAre("CHUAN_SHAN_JIA POWER_SCREEN SHOW_TYPE NU_900000004",
                                         "BAIDU CLICK SHOW_TYPE NU_1000005"));
  setHoldings({.vip = true});
  EXPECT_FALSE(isShown("SimulatedBanner"));

  // A member's splash is not tapped here: it has to close by itself within the time given, and no
  // banner may follow.
  ads().Play(Splash);
  waitFor("SimulatedSplash");
  waitUntilGone("SimulatedSplash", 2.5);
  step(3);
  EXPECT_FALSE(isShown("SimulatedBanner"));

  // A member's record, read again while a video plays, leaves the video its reward.
  askForVideo();
  // Becoming a member clears the banner, and this checks that the same refresh does not also
  // cancel a video in progress.
  UserInfoModel::Instance().RefreshVIP(true);
  tap("SimulatedVideo/btnClose");
  step(3);
  EXPECT_EQ(rewards, 1);
}

// The second request shows two banners, the first one and its single reload, hence "RC_RC_". The
// third shows only one, so the reload is not repeated.
TEST_F(Adverts, EachNetworkReloadsItsBannerOnceFromTheNormalId) {
  SimulatedAdvert::Script(Banner, Show);
  for (const PlatformType network : {CHUAN_SHAN_JIA, TENG_XUN, BAIDU}) {
    SCOPED_TRACE(PlatformType_Name(network));
    usePlayOrder({network}, /*isNewUser=*/true);
    std::vector<std::string> prefixes;
    for (int request = 0; request < 3; ++request) {
      ads().Play(Banner);
      step(8);
      std::string& shown = prefixes.emplace_back();
      // Keeps three characters after the last space, so a report ending in "NU_1000005" adds
      // "NU_".
      for (const std::string& report : takeReports()) shown += report.substr(report.rfind(' ') + 1, 3);
    }
    EXPECT_THAT(prefixes, ElementsAre("NU_", "RC_RC_", "RC_"));

    tap("SimulatedBanner/btnVisit");
    step(3);
    // The click is reported with an NU_ id, although the banners shown last had RC_ ids.
    EXPECT_THAT(takeReports(), ElementsAre(testing::HasSubstr(" CLICK CLICK_TYPE NU_")));
    ads().Destroy(Banner);
    EXPECT_FALSE(isShown("SimulatedBanner"));
  }
}

}  // namespace
