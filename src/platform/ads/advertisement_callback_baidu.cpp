// The controller's BAIDU side. That network lives in the host's activity, which answers by message.
#include "platform/ads/ad_log.h"
#include "platform/ads/advertisement_callback.h"
#include "platform/host_player.h"
#include "protocol/enums.pb.h"
#include "util/constants.h"

namespace {

using protocol::BAIDU;

// Set when a video ends, not when it starts: a new user who only had failed loads is still given
// the new user's placement.
constexpr ads::Marker kVideoEnded{"baiduvideo", "video"};
constexpr ads::BannerMarkers kBannerShown{{"baidu", "banner"}, {"RC_", "Banner"}};
// Clicks have markers of their own, so a new user's first click is named "NU_" even if the banner
// has been shown before.
constexpr ads::BannerMarkers kBannerClicked{{"baiduClick", "Click"}, {"RC_baiduClick", "Banner"}};

const AppSettings::AdNetwork& Ids() { return AppSettings::Current().ads.baidu; }

}  // namespace

// The strings are the message names that the host's activity sends, so renaming one means changing
// the host too. The method names can change freely.
void AdvertisementCallback::ListenToBaidu() {
  using Self = AdvertisementCallback;
  const std::pair<const char*, void (Self::*)()> answers[] = {
      {"OnSystemCallbackBaner", &Self::OnSystemCallbackBaner},
      {"OnActionBannerOnclick", &Self::OnActionBannerOnclick},
      {"OnSystemCallbackVideo", &Self::OnSystemCallbackVideo},
      {"OnActionVideoAdOnclick", &Self::OnActionVideoAdOnclick},
      {"OnPlayVideoFaild", &Self::OnPlayVideoFaild},
      {"OnActionDownLoad", &Self::OnActionDownLoad},
      {"OnActionVideoEnd", &Self::OnActionVideoEnd},
      {"OnActionVideoFinish", &Self::OnActionVideoFinish},
      {"OnSystemCallbackScreen", &Self::OnSystemCallbackScreen},
      {"OnActionOnScreenAdOnclick", &Self::OnActionOnScreenAdOnclick},
      {"OnSystemCallbackCloseScreen", &Self::OnSystemCallbackCloseScreen},
      {"OnSystemCallbackAdFaild", &Self::OnSystemCallbackAdFaild}};
  for (const auto& [name, method] : answers) Listen(name, Bind(this, method));
}

void AdvertisementCallback::OnInItSDK() {
  HostPlayer::CurrentActivity().Call("InItSDK", Constants::BaiDu_Appid());
}

// Banners.

void AdvertisementCallback::OnBanerAdvertisement() {
  ads::Trace("Banenr展开");
  // Takes down a banner that is already up, as this method also serves as the reload that
  // NameBanner runs.
  OnDestoryBanerAdvertisement();
  const std::string& placement =
      ChooseId(kBannerShown.first, Constants::BaiDu_BannerPosId_Onece(), Constants::BaiDu_BannerPosId());
  // Comes after ChooseId because it prints the id that ChooseId has just stored. Both read the
  // same unset marker, so they agree on new or old.
  TraceNewOrOldId(WantsNewUserId(kBannerShown.first));
  HostPlayer::CurrentActivity().Call("SetBanner", placement);
}

void AdvertisementCallback::OnDestoryBanerAdvertisement() {
  ads::Trace("Banenr删除");
  // Taking the flag down with the test means that a second removal sends nothing to the host.
  if (std::exchange(loadBanner_, false)) HostPlayer::CurrentActivity().Call("DestoryView");
}

void AdvertisementCallback::OnSystemCallbackBaner() {
  // Play type and id are shared by all adverts, so both are set for this event before the report
  // hook runs at the end.
  mPlayType() = protocol::SHOW_TYPE;
  NameBanner(kBannerShown, WantsNewUserId(kBannerShown.first), Ids(),
             &AdvertisementCallback::OnBanerAdvertisement);
  loadBanner_ = true;
  ads::Trace("Banenr展开回调");
  EndRequest(AdType::Banner);
  ActionBanner(true);
}

void AdvertisementCallback::OnActionBannerOnclick() {
  mPlayType() = protocol::CLICK_TYPE;
  NameBanner(kBannerClicked, WantsNewUserId(kBannerClicked.first), Ids(),
             &AdvertisementCallback::OnBanerAdvertisement);
  ads::Trace("Banenr点击");
  ActionBannerOnclick(true);
}

// Videos.

void AdvertisementCallback::OnAdvertisementVideo() {
  // Marks the video as awaited before the host is called; without it AwaitsVideo would turn away
  // the click and the end.
  videoNetwork_ = BAIDU;
  const std::string& placement =
      ChooseId(kVideoEnded, Constants::BaiDu_RewardVideoPosId_Onece(), Constants::BaiDu_RewardVideoPosId());
  TraceNewOrOldId(WantsNewUserId(kVideoEnded));
  HostPlayer::CurrentActivity().Call("LoadVideo", placement);
}

// Only traces. The request stays busy and unpaid until OnActionVideoEnd or OnPlayVideoFaild.
void AdvertisementCallback::OnSystemCallbackVideo() {
  ads::Trace("OnSystemCallbackVideo：{}", BoolText(misSelect_));
}

void AdvertisementCallback::OnActionDownLoad() { ads::Trace("视频缓存成功"); }

void AdvertisementCallback::OnActionVideoFinish() { ads::Trace("视频播放完成"); }

void AdvertisementCallback::OnActionVideoAdOnclick() {
  ads::Trace("视频点击回调");
  if (!AwaitsVideo(BAIDU, "a click")) return;
  mPlayType() = protocol::CLICK_TYPE;
  ActionVideoAdOnclick(true);
}

void AdvertisementCallback::OnPlayVideoFaild() {
  ads::Trace("加载失败");
  // The returned continuation is dropped on purpose: a failed video frees the busy flag but earns
  // nothing.
  EndVideo(BAIDU);
}

/// This network rewards a video when it ends.
void AdvertisementCallback::OnActionVideoEnd() {
  ads::Trace("视频结束喽回调");
  if (!AwaitsVideo(BAIDU, "the end")) return;
  // A click during the video has left CLICK_TYPE behind, and the hook below is for the view.
  mPlayType() = protocol::SHOW_TYPE;
  kVideoEnded.Set();
  ActionVideo(true);
  // Comes last, after the hook, since EndVideo stops the wait. A second end message then fails the
  // check above, so it neither reports nor pays again.
  EndVideo(BAIDU)();
}

// Splashes, which the dispatch never asks of this network.

void AdvertisementCallback::OnOpenScreenAdvertisement() {
  ads::Trace("开屏");
  // Stored without the "NU_" or "RC_" prefix because the same string goes to the host as the
  // placement. The choice rests on IsFirstStartUp alone, with no marker.
  mAdsId() = IsFirstStartUp ? Constants::BaiDu_OpenScreen_Onece() : Constants::BaiDu_OpenScreen();
  TraceNewOrOldId(IsFirstStartUp);
  HostPlayer::CurrentActivity().Call("SetOpenScreen", mAdsId());
}

void AdvertisementCallback::OnSystemCallbackScreen() {
  ads::Trace("开屏回调");
  mPlayType() = protocol::SHOW_TYPE;
  ActionOnScreen(true);
  EndRequest(AdType::Splash);
}

void AdvertisementCallback::OnActionOnScreenAdOnclick() {
  ads::Trace("开屏点击回调");
  mPlayType() = protocol::CLICK_TYPE;
  ActionOnScreenAdOnclick(true);
}

void AdvertisementCallback::OnSystemCallbackCloseScreen() {
  ads::Trace("开屏关闭回调");
  // Must come before GetAddBanner: while the splash still holds the busy flag, PlayADS would drop
  // the banner.
  EndRequest(AdType::Splash);
  GetAddBanner();
}

// A failed splash frees the flag but, unlike a closed one, does not go on to ask for a banner.
void AdvertisementCallback::OnSystemCallbackAdFaild() {
  ads::Trace("开屏加载失败");
  EndRequest(AdType::Splash);
}
