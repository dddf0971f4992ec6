// The controller's CHUAN_SHAN_JIA side: every splash, and that network's banners and videos.
#include "platform/ads/ad_log.h"
#include "platform/ads/advertisement_callback.h"
#include "protocol/enums.pb.h"

namespace {

constexpr ads::Marker kSplashShown{"CSJ", "SplashSkip"};
constexpr ads::Marker kVideoShown{"CSJRewarded", "Rewarded"};
constexpr ads::BannerMarkers kBannerShown{{"CSJBanner", "Banner"}, {"RC_CSJBanner", "Banner"}};
// The first pair marks the first click and the second the reload, although both begin with "RC_".
constexpr ads::BannerMarkers kBannerClicked{{"RC_CSJClickbanner", "Banner"},
                                            {"RC_CSJClick_Banner", "Banner"}};

const AppSettings::AdNetwork& Ids() { return AppSettings::Current().ads.csj; }

void TraceEvent(const char* what, bool argument) { ads::Trace("{}:{}", what, BoolText(argument)); }

}  // namespace

// Runs before the dispatch and sets all three slots, whatever kind was asked for. The method for
// that kind then puts back the normal id if its marker is set. A new user who has seen a splash
// but no video gets the normal splash slot and keeps the new user's video slot.
void AdvertisementCallback::UseCsjNewUserSlots() {
  ads::Trace("新用户请求穿山甲广告Splash");
  csj.InitSplash(Ids().newUser.splash);
  csj.InitBanner(Ids().newUser.banner);
  csj.InitRewarded(Ids().newUser.rewarded);
}

void AdvertisementCallback::PlayCsjSplash() {
  WantsNewUserId(kSplashShown) ? UseNewUserId(Ids().newUser.splash) : csj.InitSplash(Ids().normal.splash);
  // The handlers are attached before the load, so that an event raised during it is not missed.
  csj.splashClosEvt.AddOnce(this, &AdvertisementCallback::SplashClosEvt);
  csj.splashShowEvt.AddOnce(this, &AdvertisementCallback::SplashSkipShowHandle);
  csj.splashOnClickEvt.AddOnce(this, &AdvertisementCallback::SplashSkipOnClickHandle);
  csj.LoadSplash();
}

void AdvertisementCallback::SplashSkipShowHandle(bool shown) {
  TraceEvent("显示开屏", shown);
  mPlayType() = protocol::SHOW_TYPE;
  // Frees the busy flag while the splash is still on screen, so a video may be accepted before the
  // splash closes. SplashClosEvt allows for that.
  EndRequest(AdType::Splash);
  kSplashShown.Set();
  ActionCSJOnScreen(true);
}

void AdvertisementCallback::SplashSkipOnClickHandle(bool clicked) {
  TraceEvent("点击开屏", clicked);
  mPlayType() = protocol::CLICK_TYPE;
  // The same hook as for BAIDU's splash clicks, so rebinding it changes the reports of both
  // networks.
  ActionOnScreenAdOnclick(true);
}

void AdvertisementCallback::SplashClosEvt(bool closed) {
  TraceEvent("退出广告", closed);
  GetAddBanner();
  // Usually GetAddBanner has just made Banner the current kind, and the flag drops so that the
  // banner holds nobody up. If a video was accepted during the splash, the banner was dropped
  // instead and the video keeps its flag.
  if (mAdType() != AdType::RewardedViewo) IsAplly() = false;
}

void AdvertisementCallback::PlayCsjBanner() {
  WantsNewUserId(kBannerShown.first) ? UseNewUserId(Ids().newUser.banner)
                                     : csj.InitBanner(Ids().normal.banner);
  ShowCsjBanner();
}

void AdvertisementCallback::ShowCsjBanner() {
  csj.bannerShowEvt.AddOnce(this, &AdvertisementCallback::PlayHandler);
  csj.bannerClickEvt.AddOnce(this, &AdvertisementCallback::PlayBannerClickEvent);
  csj.ShowBanner();
}

void AdvertisementCallback::ReloadCsjBanner() {
  // RemoveBanner, unlike Destroy, leaves the busy flag and the stored continuation alone, so a
  // reload cannot cost a waiting video its reward.
  RemoveBanner();
  csj.InitBanner(Ids().normal.banner);
  ShowCsjBanner();
}

void AdvertisementCallback::PlayHandler(bool shown) {
  TraceEvent("播放banner广告回调", shown);
  mPlayType() = protocol::SHOW_TYPE;
  NameBanner(kBannerShown, !kBannerShown.first.isSet(), Ids(), &AdvertisementCallback::ReloadCsjBanner);
  EndRequest(AdType::Banner);
  ActionCSJBanner(true);
}

void AdvertisementCallback::PlayBannerClickEvent(bool clicked) {
  TraceEvent("点击banner广告回调", clicked);
  mPlayType() = protocol::CLICK_TYPE;
  NameBanner(kBannerClicked, !kBannerClicked.first.isSet(), Ids(), &AdvertisementCallback::ReloadCsjBanner);
  ActionBannerCSJOnclick(true);
}

void AdvertisementCallback::DestroyHandler(bool removed) {
  if (!removed) return engine::LogInfo("banner销毁失败");
  // The slot is emptied before the action runs, so an advert that the action asks for keeps its
  // own continuation.
  std::exchange(actionCallBack(), {})();  // The removal's own action, which it has just put there.
}

void AdvertisementCallback::PlayCsjVideo() {
  // Also reached when a TENG_XUN video fails. Replacing the awaited network here makes later news
  // from the failed one count as unexpected.
  videoNetwork_ = protocol::CHUAN_SHAN_JIA;
  WantsNewUserId(kVideoShown) ? UseNewUserId(Ids().newUser.rewarded)
                              : csj.InitRewarded(Ids().normal.rewarded);
  csj.rewardedHideEvt.AddOnce(this, &AdvertisementCallback::RewardedHideHandler);
  csj.rewardedOnClickEvt.AddOnce(this, &AdvertisementCallback::RewardedOnClickEvent);
  csj.rewardedShowEvt.AddOnce(this, &AdvertisementCallback::RewardedShowHandler);
  csj.ShowRewarded();
}

void AdvertisementCallback::RewardedShowHandler(bool shown) {
  TraceEvent("播放视频广告回调", shown);
  mPlayType() = protocol::SHOW_TYPE;
  // Set at the start of the video, so a new user's next one goes by the normal id even if this one
  // is closed early.
  kVideoShown.Set();
  ActionCSJVideo(true);
}

void AdvertisementCallback::RewardedOnClickEvent(bool clicked) {
  TraceEvent("点击视频广告回调", clicked);
  mPlayType() = protocol::CLICK_TYPE;
  ActionCSJVideoAdOnclick(true);
}

/// This network tells when a video is closed whether it was watched to its end, and only then does it pay.
void AdvertisementCallback::RewardedHideHandler(bool watched) {
  TraceEvent("删除视频广告回调", watched);
  // Called whether or not the video was watched: an early close must still free the busy flag and
  // discard the continuation, or later requests would be dropped.
  const Action reward = EndVideo(protocol::CHUAN_SHAN_JIA);
  if (watched) reward();
}
