// The controller's TENG_XUN side: banners and videos, through that network's kit.
#include "platform/ads/ad_log.h"
#include "platform/ads/advertisement_callback.h"
#include "platform/host_player.h"
#include "protocol/envelope.pb.h"
#include "util/constants.h"

namespace {

using protocol::TENG_XUN;
using tencent_kit::Kit;

constexpr Vec2 kBannerSize{375, 60};
constexpr ads::Marker kVideoShown{"Tencent", "TectentRewardVideo"};
constexpr ads::BannerMarkers kBannerShown{{"TencentBannaer", "TectentBannaer"}, {"RC_TenCnt", "Banner"}};
constexpr ads::BannerMarkers kBannerClicked{{"TencentBannaerClick", "TectentBannaer"},
                                            {"RC_TenCntClikc", "Banner"}};

void Tagged(const std::string& line) { engine::LogInfo(fmt::format("{}: {}", Constants::tagForLog, line)); }

void TraceUser(bool isNew, const std::string& detail) {
  ads::Trace("{0}{0}{0}{0}{0}{0}:{1}", isNew ? "新用户" : "老用户", detail);
}

}  // namespace

// Keeps no state and acts on the shared controller, so one is made for each banner. Being nested,
// it can reach the controller's private flags and NameBanner.
class AdvertisementCallback::ExampleBannerListener final : public tencent_kit::BannerListener {
 public:
  void OnAdLoaded() override { Tagged("OnAdLoaded"); }
  // A banner that fails is only logged, with no other network tried. Nothing is left waiting, as
  // LoadAndShowBanner has already cleared the busy flag.
  void OnError(const tencent_kit::Error& error) override { Tagged("OnError" + error.message); }
  void OnAdLeaveApp() override { Tagged("OnAdLeaveApp"); }
  void OnDetailPageShown() override { Tagged("OnDetailPageShown"); }
  void OnDetailPageClosed() override { Tagged("OnDetailPageClosed"); }

  void OnAdExposured() override {
    // Must precede Note, which may reload the banner: RemoveTencentBanner does nothing unless this
    // flag is set, and the old banner would stay up. After a reload the flag is down until the new
    // banner is exposed.
    Instance().loadBanner_ = true;
    Note(protocol::SHOW_TYPE, kBannerShown);
    Instance().TenCentOnAdExposured();
    Tagged("OnAdExposured");
  }

  void OnAdClicked() override {
    Note(protocol::CLICK_TYPE, kBannerClicked);
    Instance().TenCentBannerClicked();
    Tagged("OnAdClicked");
  }

  void OnAdClosed() override {
    Instance().TenCentBannerOnAdClosed();
    Tagged("OnAdClosed");
  }

 private:
  static void Note(protocol::PlayType playType, const ads::BannerMarkers& markers) {
    mPlayType() = playType;
    Instance().NameBanner(markers, !markers.first.isSet(), AppSettings::Current().ads.tencent,
                          &AdvertisementCallback::ReloadTencentBanner);
  }
};

// Drives a video from load to close. Loading sets isLoaded_, which ShowRewardVideoAd requires;
// caching shows the video and pays; closing ends the request.
class AdvertisementCallback::ExampleRewardVideoADListener final : public tencent_kit::RewardedListener {
 public:
  void OnAdShown() override { Tagged("OnAdShown"); }
  void OnAdExposured() override { Tagged("OnAdExposured"); }
  void OnRewarded() override { Tagged("OnRewarded"); }

  void OnAdLoaded() override {
    Instance().isLoaded_ = true;
    Tagged("OnAdLoaded");
  }

  /// This network rewards a video as it begins.
  void OnVideoCached() override {
    AdvertisementCallback& controller = Instance();
    // The order of the two tests matters: isCached_ is raised only for a video that is awaited. A
    // second call finds it true and returns, so the video is shown, reported and paid once.
    if (!controller.AwaitsVideo(TENG_XUN, "the start") || std::exchange(controller.isCached_, true)) return;
    controller.ShowRewardVideoAd();
    mPlayType() = protocol::SHOW_TYPE;
    controller.TenCentOnDownCached();
    kVideoShown.Set();
    // Taking the continuation out leaves nothing for EndVideo to hand over at the close. The kind
    // is checked because a later request may have put its own action there. The busy flag stays up
    // until the close, so an advert asked for from inside the continuation is dropped.
    if (mAdType() == AdType::RewardedViewo) std::exchange(actionCallBack(), {})();
    ads::Trace("腾讯广告下载成功");
  }

  void OnAdClicked() override {
    mPlayType() = protocol::CLICK_TYPE;
    Tagged("OnAdClicked");
    Instance().TenCentVideoOnRewardedOnclick();
  }

  void OnVideoCompleted() override {
    Instance().TenCentOnVideoCompleted();
    Tagged("OnVideoCompleted");
    ads::Trace("腾讯广告完成成功");
  }

  void OnAdClosed() override {
    Tagged("OnAdClosed");
    // The result is ignored: a video that began has paid already, and one closed before that earns
    // nothing.
    Instance().EndVideo(TENG_XUN);
    ads::Trace("腾讯广告关闭广告页面成功");
  }

  void OnError(const tencent_kit::Error& error) override {
    ads::Trace("OnError{}", error.message);
    ads::Trace("腾讯广告错误广告页面成功");
    AdvertisementCallback& controller = Instance();
    if (!controller.AwaitsVideo(TENG_XUN, "an error")) return;
    if (controller.isCached_) {
      // This video has paid its reward already, and another would be watched for nothing.
      controller.EndVideo(TENG_XUN);
    } else {
      // Calls GetAdvertiser directly because PlayADS would refuse while the busy flag is up. The
      // stored continuation is kept for the replacement video to pay. For a returning user this
      // counts as one more request towards the rotation, and mAdvertisement stays as it was, so
      // the next request does not start from CHUAN_SHAN_JIA because of this.
      controller.GetAdvertiser(AdType::RewardedViewo, protocol::CHUAN_SHAN_JIA);
    }
  }
};

/// The removal clears the busy flag, so this network's banner never holds up another request.
void AdvertisementCallback::LoadAndShowBanner() {
  // Also empties the stored continuation, so an action passed along with this banner is not run.
  Destroy(AdType::Banner);
  OpenTencentBanner();
}

void AdvertisementCallback::CloseBannerAdView() {
  IsAplly() = false;
  RemoveTencentBanner();
}

void AdvertisementCallback::OpenTencentBanner() {
  const std::string& placement =
      ChooseId(kBannerShown.first, Constants::TenCent_BannerPosId_Onece(), Constants::TenCent_BannerPosId());
  const bool isNew = WantsNewUserId(kBannerShown.first);
  isNew ? TraceNewOrOldId(true) : ads::Trace("老用户mAdsIdmAdsIdmAdsId:{}", mAdsId());
  TraceUser(isNew, BoolText(IsFirstStartUp));

  // Assigning frees the previous banner object, which is why both callers run the removal first,
  // while there is still an object to close and detach.
  tencentBanner_ = Kit::Current().CreateBanner(placement, kBannerSize);
  tencentBanner_->listener = std::make_shared<ExampleBannerListener>();
  tencentBanner_->LoadAndShow();
  Kit::Current().AddView(HostPlayer::CurrentActivity(), *tencentBanner_);
}

void AdvertisementCallback::RemoveTencentBanner() {
  // The flag is cleared even when there is no banner object, and a repeated call stops here.
  if (!std::exchange(loadBanner_, false) || !tencentBanner_) return;
  tencentBanner_->Close();
  Kit::Current().RemoveView(HostPlayer::CurrentActivity(), *tencentBanner_);
}

void AdvertisementCallback::ReloadTencentBanner() {
  // As with the other network's reload, Destroy would wipe the continuation of a video asked for
  // since.
  RemoveBanner();
  OpenTencentBanner();
}

void AdvertisementCallback::LoadRewardVideoAd() {
  videoNetwork_ = TENG_XUN;
  // Both must be reset for each video. An isCached_ left over from the last one would make
  // OnVideoCached return without paying, and OnError would end the request instead of trying the
  // other network.
  isLoaded_ = isCached_ = false;
  const std::string& placement = ChooseId(kVideoShown, Constants::TenCent_RewardVideoPosId_Onece(),
                                          Constants::TenCent_RewardVideoPosId());
  const bool isNew = WantsNewUserId(kVideoShown);
  if (isNew) TraceUser(true, placement);
  TraceNewOrOldId(isNew);
  if (!isNew) TraceUser(false, placement);

  tencentVideo_ = Kit::Current().CreateRewarded(placement);
  tencentVideo_->listener = std::make_shared<ExampleRewardVideoADListener>();
  // Set before Load, along with the listener, so that both are in place when the kit starts to
  // answer.
  tencentVideo_->muted = !volumeOn_;
  tencentVideo_->Load();
}

void AdvertisementCallback::ShowRewardVideoAd() {
  // Without a loaded video this logs and returns, leaving the request open. The first message is
  // for a loaded flag with no advert object, the second for a load still under way.
  if (!tencentVideo_ || !isLoaded_) return Tagged(isLoaded_ ? "请先加载广告" : "等待广告加载完成");
  Tagged("rewardad ecpmlevel=" + tencentVideo_->EcpmLevel());
  tencentVideo_->Show();
}
