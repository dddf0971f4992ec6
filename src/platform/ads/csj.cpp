/*
 * Keeps a slot per advert format and takes the formats from load to show through the kit's client.
 * The Init methods fill the slots and the load methods send whatever is stored there, so Init
 * belongs before the first load. A banner or rewarded advert that arrives is stored here by its
 * listener, which then calls the matching show method; a splash is put up by its listener through
 * the presenter. Results come back as events.
 */
#include "platform/ads/csj.h"

#include "platform/ads/csj_listeners.h"
#include "platform/host_player.h"
#include "util/app_settings.h"

namespace {

constexpr const char* kLogHead = "CSJ日志:";
constexpr Vec2 kImageSize{1080, 1920};
constexpr Vec2 kBannerSize{267, 46};
constexpr int kBannerSlideMilliseconds = 30'000;

}  // namespace

void CSJ::Init() {
  client_ = csj_kit::Kit::Current().CreateClient();
  const AppSettings::AdSlots& ids = AppSettings::Current().ads.csj.normal;
  InitSplash(ids.splash);
  InitBanner(ids.banner);
  InitRewarded(ids.rewarded);
  for (const char* slot : {"", "->开屏", "->Banner", "->激励视频"}) Log(fmt::format("初始化穿山甲{}", slot));
}

void CSJ::InitSplash(const std::string& id) {
  AdvertisementCallback::UseNormalId(id);
  splashSlot_ = {.codeId = id, .imageSize = kImageSize};
  splashInitEvt(true);
}

void CSJ::InitBanner(const std::string& codeId) {
  AdvertisementCallback::UseNormalId(codeId);
  Log("请求初始化Banner");
  // An empty id leaves the previous bannerSlot_ in place and raises no bannerInitEvt, though
  // UseNormalId has already run.
  if (codeId.empty()) return Log("代码为不能为空");
  bannerSlot_ = {.codeId = codeId,
                 .imageSize = kImageSize,
                 .expressViewSize = kBannerSize,
                 .supportsDeepLink = true,
                 .adCount = 1};
  bannerInitEvt(true);
}

void CSJ::InitRewarded(const std::string& codeId, const std::string& name, int count,
                       const std::string& userId, const std::string& otherInfo,
                       csj_kit::Orientation orientation) {
  AdvertisementCallback::UseNormalId(codeId);
  Log("请求初始化激励视频");
  rewardedSlot_ = {.codeId = codeId,
                   .imageSize = kImageSize,
                   .supportsDeepLink = true,
                   .isRewardedVideo = true,
                   .adCount = 1,
                   .orientation = orientation,
                   .rewardName = name,
                   .rewardAmount = count,
                   .userId = userId,
                   .mediaExtra = otherInfo};
  rewardedInitEvt(true);
}

void CSJ::LoadSplash() {
  client().LoadSplash(splashSlot_,
                      std::make_shared<SplashAdListener>(this, GetActivity(), GetSplashAdManager()));
}

void CSJ::LoadBanner() {
  Log("请求加载Banner");
  client().LoadBanner(bannerSlot_, std::make_shared<LoadHandler>(this, LoadHandler::kBanner));
}

void CSJ::LoadRewarded() {
  Log("请求加载激励视频");
  if (rewardAd_) return Log("广告已经加载");
  client().LoadRewarded(rewardedSlot_, std::make_shared<RewardedVideoLoadHandler>(this));
}

void CSJ::ShowBanner() {
  // With no banner held, this call ends in a load; LoadHandler stores the advert and calls
  // ShowBanner again.
  if (!bannerAndroid_) {
    LoadBanner();
    return Log("请先加载广告");
  }
  // Both fields are set before the client gets the advert. It stays in bannerAndroid_ after the
  // show, so later calls reuse it until DestroyBanner.
  bannerAndroid_->slideIntervalMilliseconds = kBannerSlideMilliseconds;
  bannerAndroid_->downloadListener = std::make_shared<DownloadHandler>(this);
  client().ShowBanner(GetActivity(), bannerAndroid_, std::make_shared<AdHandler>(this, LoadHandler::kBanner));
}

void CSJ::ShowRewarded() {
  if (!rewardAd_) {
    LoadRewarded();
    return Log("请先加载广告");
  }
  // The exchange empties rewardAd_ before the client runs, so an advert is handed over once and
  // the next ShowRewarded starts a new load.
  client().ShowRewarded(std::exchange(rewardAd_, nullptr));
}

void CSJ::DestroyBanner() {
  // With no banner held the client is not called, but bannerHideEvt is still raised.
  if (const auto banner = std::exchange(bannerAndroid_, nullptr)) client().DestroyBanner(*banner);
  bannerHideEvt(true);
}

csj_kit::Client& CSJ::client() {
  // Makes the client on first use if Init has not.
  if (!client_) client_ = csj_kit::Kit::Current().CreateClient();
  return *client_;
}

const engine::HostObject& CSJ::GetActivity() {
  if (!activity_) activity_ = HostPlayer::CurrentActivity();
  return activity_;
}

const engine::HostObject& CSJ::GetSplashAdManager() {
  if (!mSplashAdManager_) {
    mSplashAdManager_ =
        engine::HostClass(host_class::SplashPresenter()).CallStatic<engine::HostObject>("GetInstance");
  }
  return mSplashAdManager_;
}

void CSJ::Log(const std::string& text) const {
  const std::string line = kLogHead + text;
  engine::LogInfo(line);
  logEvt(line);
}
