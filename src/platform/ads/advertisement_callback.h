// The advert controller: it picks the network, serves one request at a time, keeps the caller's continuation
// until the reward is earned, and names each advert for the reports. Each network has a source file.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_type.h"
#include "platform/ads/csj.h"
#include "platform/ads/marker.h"
#include "platform/ads/tencent_kit.h"
#include "platform/bridge.h"
#include "protocol/envelopes.h"

class AdvertisementCallback : public Bridge<AdvertisementCallback> {
  using Network = protocol::PlatformType;

 public:
  static constexpr const char* kName = "AdvertisementCallback";
  /// The current network until the play order has arrived.
  static constexpr Network kNoNetwork{};

  /// Busy: further requests are dropped.
  static bool& IsAplly() { return state().isAplly; }
  static Action& actionCallBack() { return state().actionCallBack; }
  /// Of the last request that was accepted.
  static AdType& mAdType() { return state().adType; }
  /// "NU_" and a new user's id, or "RC_" and the normal one.
  static std::string& mAdsId() { return state().adsId; }
  static protocol::PlayType& mPlayType() { return state().playType; }
  static protocol::AdvertOperateType& mAdvertOperateType() { return state().operateType; }
  /// A member sees no banner. The app connects it at its start.
  static std::function<bool()>& isMember() { return state().isMember; }

  void InitSDK();
  /// Takes up the play order in `Constants::SetplatformTypes`. `isTrue` says that the user is new.
  void IsFirstOpen(bool isTrue);
  void PlayADS(AdType adType, Action continuation = {}, bool force = false);
  void GetAdvertiser(AdType adType, Network network);
  void Destroy(AdType adType, Action action = {});
  /// A banner, unless the player is a member.
  void GetAddBanner();
  void SetADSAdvertiser(Network network) { mAdvertisement = mPlatformType = network; }
  static Network GetADSAdvert(Network network) { return network; }
  static bool IsBoolStr(const std::string& code) { return code == "true"; }

  // TENG_XUN.
  void LoadAndShowBanner();
  void CloseBannerAdView();
  void LoadRewardVideoAd();
  void ShowRewardVideoAd();

  // BAIDU.
  void OnInItSDK();
  void OnBanerAdvertisement();
  void OnDestoryBanerAdvertisement();
  void OnAdvertisementVideo();
  void OnOpenScreenAdvertisement();

  // For the networks' listeners.

  static void UseNormalId(const std::string& id) { mAdsId() = "RC_" + id; }
  static void UseNewUserId(const std::string& id) { mAdsId() = "NU_" + id; }
  /// Ends the request if it is of that kind: a late banner says nothing about the video asked for since.
  static void EndRequest(AdType adType);
  /// Ends the request for a video of `network`, and gives its continuation if that has not run.
  Action EndVideo(Network network);

  Network mAdvertisement = kNoNetwork, mPlatformType = kNoNetwork;
  bool IsFirstStartUp = false;
  CSJ csj;

  // The report hooks, which `OnCallBackAds` binds.
  Callback<bool> ActionCSJOnScreen, ActionOnScreen, ActionOnScreenAdOnclick;
  Callback<bool> ActionCSJBanner, ActionBannerCSJOnclick, ActionBanner, ActionBannerOnclick;
  Callback<bool> ActionCSJVideo, ActionCSJVideoAdOnclick, ActionVideo, ActionVideoAdOnclick;
  Action TenCentOnAdExposured, TenCentBannerClicked, TenCentBannerOnAdClosed;
  Action TenCentOnDownCached, TenCentVideoOnRewardedOnclick, TenCentOnVideoCompleted;

 protected:
  void OnFirstUse() override { ListenToBaidu(); }

 private:
  class ExampleBannerListener;
  class ExampleRewardVideoADListener;

  struct State {
    /// A video that is shown after a solved level.
    State();

    bool isAplly = false;
    Action actionCallBack;
    AdType adType = AdType::Splash;
    std::string adsId;
    protocol::PlayType playType;
    protocol::AdvertOperateType operateType;
    std::function<bool()> isMember = [] { return false; };
  };

  static State& state() { return Shared<State>(); }
  static void TraceNewOrOldId(bool isNew);

  void RotateIfDue();
  void RemoveBanner(AdType adType = AdType::Banner);
  bool WantsNewUserId(const ads::Marker& firstShow) const { return IsFirstStartUp && !firstShow.isSet(); }
  /// Names the advert of a request, and gives the id to ask for.
  const std::string& ChooseId(const ads::Marker& firstShow, const std::string& newUserId,
                              const std::string& normalId);
  /// Names a banner that was shown or clicked. The first to go by its normal id is loaded anew from that id.
  void NameBanner(const ads::BannerMarkers& markers, bool isNew, const AppSettings::AdNetwork& ids,
                  void (AdvertisementCallback::*reload)());
  /// False, with a line in the log, for news of a video that nobody waits for.
  bool AwaitsVideo(Network network, const char* news) const;

  // CHUAN_SHAN_JIA.
  void UseCsjNewUserSlots();
  void PlayCsjSplash();
  void PlayCsjBanner();
  void PlayCsjVideo();
  void ShowCsjBanner();
  void ReloadCsjBanner();
  void SplashSkipShowHandle(bool shown);
  void SplashSkipOnClickHandle(bool clicked);
  void SplashClosEvt(bool closed);
  void PlayHandler(bool shown);
  void PlayBannerClickEvent(bool clicked);
  void DestroyHandler(bool removed);
  void RewardedShowHandler(bool shown);
  void RewardedOnClickEvent(bool clicked);
  void RewardedHideHandler(bool closed);

  // TENG_XUN.
  void OpenTencentBanner();
  void RemoveTencentBanner();
  void ReloadTencentBanner();

  // BAIDU: the host's answers.
  void ListenToBaidu();
  void OnSystemCallbackBaner();
  void OnActionBannerOnclick();
  void OnSystemCallbackVideo();
  void OnActionVideoAdOnclick();
  void OnPlayVideoFaild();
  void OnActionDownLoad();
  void OnActionVideoEnd();
  void OnActionVideoFinish();
  void OnSystemCallbackScreen();
  void OnActionOnScreenAdOnclick();
  void OnSystemCallbackCloseScreen();
  void OnSystemCallbackAdFaild();

  int NumberAdvertisements_ = 0;
  size_t AdvertisementsIndex_ = 0;
  Network videoNetwork_ = kNoNetwork;  ///< The one that is loading or playing a video.
  bool loadBanner_ = false;            ///< A BAIDU or TENG_XUN banner is up.
  bool isLoaded_ = false;              ///< The TENG_XUN video has loaded,
  bool isCached_ = false;              ///< and has begun.
  bool volumeOn_ = true;
  bool misSelect_ = false;
  std::unique_ptr<tencent_kit::BannerAd> tencentBanner_;
  std::unique_ptr<tencent_kit::RewardedAd> tencentVideo_;
};
