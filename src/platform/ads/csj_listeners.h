// The listeners through which the CHUAN_SHAN_JIA kit reports to its wrapper.
#pragma once

#include <fmt/format.h>

#include "platform/ads/advertisement_callback.h"
#include "platform/ads/csj.h"
#include "protocol/enums.pb.h"
#include "util/format.h"

// Turns download callbacks into hints for the player, sent through CSJ::Log and so to logEvt too.
// Names and sizes are dropped. Splash, banner and rewarded adverts all use it.
class CSJ::DownloadHandler final : public csj_kit::DownloadListener {
 public:
  explicit DownloadHandler(Ref<CSJ> csj) : csj_(csj) {}

  void OnIdle() override {}
  void OnDownloadActive(int64_t, int64_t, Name, Name) override { csj_->Log("下载中，点击下载区域暂停"); }
  void OnDownloadPaused(int64_t, int64_t, Name, Name) override { csj_->Log("下载暂停，点击下载区域继续"); }
  void OnDownloadFailed(int64_t, int64_t, Name, Name) override {
    csj_->Log("下载失败，点击下载区域重新下载");
  }
  void OnDownloadFinished(int64_t, Name, Name) override { csj_->Log("下载完成，点击下载区域重新下载"); }
  void OnInstalled(Name, Name) override { csj_->Log("安装完成，点击下载区域打开"); }

 private:
  Ref<CSJ> csj_;
};

// Follows a splash from its load to its removal. Activity and presenter are captured when the load
// is requested and copied into the interaction listener, so show and remove use the same pair.
class CSJ::SplashAdListener final : public csj_kit::SplashLoadListener {
 public:
  SplashAdListener(Ref<CSJ> csj, engine::HostObject activity, engine::HostObject presenter)
      : stage_{csj, std::move(activity), std::move(presenter)} {}

  void OnError(int code, const std::string& message) override {
    stage_.csj->Log(fmt::format("splash load Onerror:{}:{}", code, message));
    AdvertisementCallback::EndRequest(AdType::Splash);
  }

  void OnSplashAdLoad(std::shared_ptr<csj_kit::SplashAd> ad) override {
    if (!ad) return;
    stage_.csj->splashAd_ = ad;
    stage_.csj->Log("splash load Onsucc:");
    // The listeners go on before the presenter's show call, so the first callbacks already find
    // them.
    ad->listener = std::make_shared<SplashAdInteractionListener>(stage_);
    if (ad->interactionType == csj_kit::kDownloadAd) {
      stage_.csj->Log("splash is download type ");
      ad->downloadListener = std::make_shared<DownloadHandler>(stage_.csj);
    }
    // Without a presenter or an activity the advert stays in splashAd_, unshown.
    if (stage_.exists()) stage_.presenter.Call("show", stage_.activity, ad->handle);
  }

 private:
  struct Stage {
    bool exists() const { return presenter && activity; }

    Ref<CSJ> csj;
    engine::HostObject activity, presenter;
  };

  // Has its own copy of the stage, so it does not depend on the outer listener, which may be gone
  // once the load has been answered.
  class SplashAdInteractionListener final : public csj_kit::SplashListener {
   public:
    explicit SplashAdInteractionListener(Stage stage) : stage_(std::move(stage)) {}

    void OnAdClicked(int type) override {
      stage_.csj->Log(fmt::format("splash Ad OnAdClicked type {}", type));
      stage_.csj->splashOnClickEvt(true);
      // A download advert stays up after a click: type 4 leaves it, while type 0 removes it at
      // once.
      if (type != csj_kit::kDownloadAd) DestorySplash();
    }
    void OnAdShow(int) override {
      stage_.csj->Log("splash Ad OnAdShow");
      stage_.csj->splashShowEvt(true);
    }
    void OnAdSkip() override { End("splash Ad OnAdSkip", stage_.csj->splashSkipEvt); }
    void OnAdTimeOver() override { End("splash Ad OnAdTimeOver", stage_.csj->splashTimeOverEvt); }
    void OnAdClose() override { DestorySplash(); }

    void DestorySplash() const {
      if (stage_.exists()) stage_.presenter.Call("remove", stage_.activity);
    }

   private:
    // The shared end of a skip and a time-out. splashClosEvt comes first, before removal is
    // requested; the reason event, splashSkipEvt or splashTimeOverEvt, follows it. OnAdClose does
    // not pass through here and raises no event.
    void End(const char* line, const Event<bool>& reason) const {
      stage_.csj->Log(line);
      stage_.csj->splashClosEvt(true);
      DestorySplash();
      reason(true);
    }

    Stage stage_;
  };

  Stage stage_;
};

class CSJ::LoadHandler final : public csj_kit::ExpressLoadListener {
 public:
  static constexpr int kBanner = 1;

  LoadHandler(Ref<CSJ> csj, int type) : csj_(csj), type_(type) {}

  void OnError(int, const std::string& message) override {
    // Subscribers hear false before the controller is told that the request has ended.
    csj_->bannerLoadEvt(false);
    csj_->Log("onExpressAdError: " + message);
    AdvertisementCallback::EndRequest(AdType::Banner);
  }

  void OnExpressAdLoad(const std::vector<std::shared_ptr<csj_kit::ExpressAd>>& ads) override {
    csj_->Log("OnExpressAdLoad");
    // Keeps the first advert, in line with the slot's adCount of 1. It must be stored before
    // ShowBanner below, which would otherwise start another load.
    if (!ads.empty() && type_ == kBanner) csj_->bannerAndroid_ = ads.front();
    csj_->bannerLoadEvt(true);
    csj_->ShowBanner();
  }

 private:
  Ref<CSJ> csj_;
  int type_;
};

// Goes to the client with each banner show. It leaves bannerAndroid_ alone: a close is just
// logged, and DestroyBanner is what releases the advert.
class CSJ::AdHandler final : public csj_kit::ExpressListener {
  using Ad = const csj_kit::ExpressAd&;

 public:
  AdHandler(Ref<CSJ> csj, int type) : csj_(csj), type_(type) {}

  void OnAdClicked(Ad) override {
    csj_->bannerClickEvt(true);
    csj_->Log(fmt::format("OnAdClicked,type:{}", type_));
  }
  void OnAdShow(Ad) override {
    csj_->bannerShowEvt(true);
    csj_->Log(fmt::format(" OnAdShow,type:{}", type_));
  }
  void OnAdViewRenderError(Ad, int, const std::string& message) override {
    // A banner that loaded but could not be drawn counts as a failed show, so false here can
    // follow bannerLoadEvt(true).
    csj_->bannerShowEvt(false);
    csj_->Log(fmt::format("OnAdViewRenderError:{}:{}", message, type_));
  }
  void OnAdViewRenderSucc(Ad, float, float) override {
    csj_->Log(fmt::format(" OnAdViewRenderSucc,type:{}", type_));
  }
  void OnAdClose(Ad) override { csj_->Log(fmt::format(" OnAdClose,type:{}", type_)); }

 private:
  Ref<CSJ> csj_;
  int type_;
};

// Works after CSJ has let go of the advert: ShowRewarded empties rewardAd_, and these callbacks
// need csj_ alone.
class CSJ::RewardedHandler final : public csj_kit::RewardedListener {
 public:
  explicit RewardedHandler(Ref<CSJ> csj) : csj_(csj) {}

  void OnAdShow() override { Tell(csj_->rewardedShowEvt, true, "rewardVideoAd show"); }
  void OnAdVideoBarClick() override { Tell(csj_->rewardedOnClickEvt, true, "rewardVideoAd bar click"); }
  void OnAdClose() override { Tell(csj_->rewardedHideEvt, true, "rewardVideoAd close"); }
  void OnVideoComplete() override { csj_->Log("rewardVideoAd complete"); }
  // A playback error reuses the show event, so one advert can raise true and then false.
  void OnVideoError() override { Tell(csj_->rewardedShowEvt, false, "rewardVideoAd error"); }
  void OnRewardVerify(bool verified, int amount, const std::string& name) override {
    csj_->Log(fmt::format("verify:{} amount:{} name:{}", BoolText(verified), amount, name));
  }

 private:
  void Tell(const Event<bool>& event, bool argument, const char* line) const {
    event(argument);
    csj_->Log(line);
  }

  Ref<CSJ> csj_;
};

class CSJ::RewardedVideoLoadHandler final : public csj_kit::RewardedLoadListener {
 public:
  explicit RewardedVideoLoadHandler(Ref<CSJ> csj) : csj_(csj) {}

  void OnError(int, const std::string& message) override {
    csj_->rewardedLoadEvt(false);
    csj_->Log("OnRewardError: " + message);
    AdvertisementCallback::Instance().EndVideo(protocol::CHUAN_SHAN_JIA);
  }

  void OnRewardVideoAdLoad(std::shared_ptr<csj_kit::RewardedAd> ad) override {
    csj_->Log("OnRewardVideoAdLoad");
    // Treated as a failed load, so subscribers get rewardedLoadEvt(false) and the controller's
    // EndVideo runs. OnError ignores its code, so the 0 has no effect.
    if (!ad) return OnError(0, "no video came");
    ad->listener = std::make_shared<RewardedHandler>(csj_);
    ad->downloadListener = std::make_shared<DownloadHandler>(csj_);
    // The listeners are attached above because `ad` is empty after this move. rewardAd_ has to be
    // filled before ShowRewarded, which would otherwise load again.
    csj_->rewardAd_ = std::move(ad);
    csj_->rewardedLoadEvt(true);
    csj_->ShowRewarded();
  }

  void OnExpressRewardVideoAdLoad(std::shared_ptr<csj_kit::RewardedAd>) override {}
  void OnRewardVideoCached() override { csj_->Log("OnExpressRewardVideoCached"); }

 private:
  Ref<CSJ> csj_;
};
