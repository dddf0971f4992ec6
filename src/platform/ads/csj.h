// The wrapper over the CHUAN_SHAN_JIA kit: it keeps the three slots, and turns the kit's callbacks into
// events.
#pragma once

#include <memory>
#include <string>

#include "engine/prelude.h"
#include "platform/ads/csj_kit.h"

class CSJ : public Tracked {
 public:
  /// Makes the client, and builds the slots from the normal ids.
  void Init();
  /// Each of these also makes its slot the controller's current advert.
  void InitSplash(const std::string& id);
  void InitBanner(const std::string& codeId);
  void InitRewarded(const std::string& codeId, const std::string& name = "金币", int count = 1,
                    const std::string& userId = "player", const std::string& otherInfo = "",
                    csj_kit::Orientation orientation = csj_kit::Orientation::Vertical);

  /// Whatever is loaded is shown as soon as it arrives.
  void LoadSplash();
  void LoadBanner();
  void LoadRewarded();
  /// These two load an advert if none is held.
  void ShowBanner();
  void ShowRewarded();
  void DestroyBanner();
  void DisposeAds() { rewardAd_.reset(); }

  static std::string SdkVersion() { return csj_kit::Kit::Current().Version(); }
  csj_kit::Client& client();
  const engine::HostObject& GetActivity();
  const engine::HostObject& GetSplashAdManager();
  void Log(const std::string& text) const;

  Event<const std::string&> logEvt;
  Event<bool> splashInitEvt, splashLoadEvt, splashShowEvt, splashOnClickEvt, splashClosEvt, splashSkipEvt,
      splashTimeOverEvt;
  Event<bool> bannerInitEvt, bannerLoadEvt, bannerShowEvt, bannerClickEvt, bannerHideEvt;
  Event<bool> rewardedInitEvt, rewardedLoadEvt, rewardedShowEvt, rewardedOnClickEvt, rewardedHideEvt;

 private:
  class SplashAdListener;
  class LoadHandler;
  class AdHandler;
  class RewardedVideoLoadHandler;
  class RewardedHandler;
  class DownloadHandler;

  std::unique_ptr<csj_kit::Client> client_;
  engine::HostObject activity_, mSplashAdManager_;
  csj_kit::Slot splashSlot_, bannerSlot_, rewardedSlot_;
  std::shared_ptr<csj_kit::SplashAd> splashAd_;
  std::shared_ptr<csj_kit::ExpressAd> bannerAndroid_;
  std::shared_ptr<csj_kit::RewardedAd> rewardAd_;  ///< Only between its load and its show.
};
