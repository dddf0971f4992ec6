// Three thin kits in front of the one simulated advert. Each raises its network's callbacks in its own order.
#include "engine/main_thread.h"
#include "platform/ads/advertisement_callback.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/desktop_kits.h"
#include "platform/desktop/simulated_advert.h"
#include "text/platform.h"

namespace {

using engine::HostCall, engine::HostObject, engine::HostValue;
using std::shared_ptr;

constexpr int kNoFillCode = 1;
constexpr const char* kNoFill = "no fill";

// Runs the work from the main-thread queue instead of inside the caller, which keeps the kits'
// rule that a listener is never called from within a call of the game's.
template <class Work>
void Later(Work work) {
  engine::MainThread::Post(Unowned(std::move(work)));
}

/// On the next frame: `loaded`, or the listener's error when there is no such advert.
template <class Loaded>
void LoadCsj(AdType type, shared_ptr<csj_kit::LoadListener> listener, Loaded loaded) {
  // The fill is looked up when the posted work runs. The copy captured here keeps the listener
  // alive till then, since CSJ holds no reference to it.
  Later([=] { SimulatedAdvert::HasFill(type) ? loaded() : listener->OnError(kNoFillCode, kNoFill); });
}

/// The splash that the presenter is about to be asked for.
shared_ptr<csj_kit::SplashAd>& LoadedSplash() { return Shared<shared_ptr<csj_kit::SplashAd>>(); }

// Serves the presenter's show. Taking the splash out of the shared place makes a second show
// without a new load throw. The callbacks share ownership of the advert, and with it the listener
// they call.
HostValue PresentCsjSplash(const HostCall&) {
  const auto ad = std::exchange(LoadedSplash(), nullptr);
  if (!ad) throw engine::HostError("no splash has been loaded");
  SimulatedAdvert::Show(AdType::Splash, text::kSimulatedCsj,
                        {.shown = Unowned([ad] { ad->listener->OnAdShow(ad->interactionType); }),
                         .clicked = Unowned([ad] { ad->listener->OnAdClicked(ad->interactionType); }),
                         .ended = Unowned([ad](bool completed) {
                           // A splash that ran its full time reports a time-out, one cut short a
                           // skip. In SplashAdListener both raise splashClosEvt and ask for
                           // removal.
                           completed ? ad->listener->OnAdTimeOver() : ad->listener->OnAdSkip();
                         })});
  return {};
}

// Ignores the slots it is given and holds no state, so one instance serves as well as another.
class CsjClient final : public csj_kit::Client {
  void LoadSplash(const csj_kit::Slot&, shared_ptr<csj_kit::SplashLoadListener> listener) override {
    // The assignment inside the call matters: OnSplashAdLoad asks the presenter to show at once,
    // so the advert must already be in LoadedSplash. Its interactionType stays 0, not kDownloadAd,
    // so a click makes the listener remove the splash.
    LoadCsj(AdType::Splash, listener,
            [=] { listener->OnSplashAdLoad(LoadedSplash() = std::make_shared<csj_kit::SplashAd>()); });
  }

  void LoadBanner(const csj_kit::Slot&, shared_ptr<csj_kit::ExpressLoadListener> listener) override {
    LoadCsj(AdType::Banner, listener,
            [=] { listener->OnExpressAdLoad({std::make_shared<csj_kit::ExpressAd>()}); });
  }

  void LoadRewarded(const csj_kit::Slot&, shared_ptr<csj_kit::RewardedLoadListener> listener) override {
    LoadCsj(AdType::RewardedViewo, listener, [=] {
      // With CSJ's listener this call already goes on to ShowRewarded, so the cached report comes
      // after the show was asked for.
      listener->OnRewardVideoAdLoad(std::make_shared<csj_kit::RewardedAd>());
      listener->OnRewardVideoCached();
    });
  }

  void ShowBanner(const HostObject&, shared_ptr<csj_kit::ExpressAd> ad,
                  shared_ptr<csj_kit::ExpressListener> listener) override {
    // The callbacks hold copies of `ad` and `listener`, so both stay valid for them after the
    // wrapper drops its own pointer in DestroyBanner.
    SimulatedAdvert::Show(AdType::Banner, text::kSimulatedCsj,
                          {.shown = Unowned([=] { listener->OnAdShow(*ad); }),
                           .clicked = Unowned([=] { listener->OnAdClicked(*ad); }),
                           .ended = Unowned([=] { listener->OnAdClose(*ad); })});
  }

  void DestroyBanner(const csj_kit::ExpressAd&) override { SimulatedAdvert::Remove(AdType::Banner); }

  void ShowRewarded(shared_ptr<csj_kit::RewardedAd> ad) override {
    // The callbacks hold the listener and not the advert, which may be destroyed when this call
    // returns, CSJ having given up its pointer.
    const auto listener = ad->listener;
    SimulatedAdvert::Show(AdType::RewardedViewo, text::kSimulatedCsj,
                          {.shown = Unowned([=] { listener->OnAdShow(); }),
                           .clicked = Unowned([=] { listener->OnAdVideoBarClick(); }),
                           .ended = Unowned([=](bool completed) {
                             // A video watched to the end gives OnVideoComplete and then
                             // OnAdClose; one broken off gives OnAdClose alone.
                             if (completed) listener->OnVideoComplete();
                             listener->OnAdClose();
                           })});
  }
};

class CsjKit final : public csj_kit::Kit {
  std::string Version() const override { return "simulated"; }
  std::unique_ptr<csj_kit::Client> CreateClient() override { return std::make_unique<CsjClient>(); }
};

class TencentBanner final : public tencent_kit::BannerAd {
  void LoadAndShow() override {
    // Copied so that the callbacks work without the banner object. The listener has to be set
    // before this call, as a later one would not be seen.
    const auto to = listener;
    // The fill is checked at once, but even a refusal is posted, so the listener does not hear it
    // from inside LoadAndShow.
    if (!SimulatedAdvert::HasFill(AdType::Banner)) return Later([=] { to->OnError({kNoFillCode, kNoFill}); });
    Later([=] { to->OnAdLoaded(); });
    SimulatedAdvert::Show(AdType::Banner, text::kSimulatedTencent,
                          {.shown = Unowned([=] { to->OnAdExposured(); }),
                           .clicked = Unowned([=] { to->OnAdClicked(); }),
                           .ended = Unowned([=] { to->OnAdClosed(); })});
  }
  void Close() override { SimulatedAdvert::Remove(AdType::Banner); }
};

class TencentVideo final : public tencent_kit::RewardedAd {
  void Load() override {
    // Captures the listener set at this moment. The fill is checked when the work runs, and a
    // filled load reports loaded before cached.
    Later([to = listener] {
      if (!SimulatedAdvert::HasFill(AdType::RewardedViewo)) return to->OnError({kNoFillCode, kNoFill});
      to->OnAdLoaded();
      to->OnVideoCached();
    });
  }

  void Show() override {
    const auto to = listener;
    SimulatedAdvert::Show(AdType::RewardedViewo, text::kSimulatedTencent,
                          {.shown = Unowned([=] {
                             to->OnAdShown();
                             to->OnAdExposured();
                           }),
                           .clicked = Unowned([=] { to->OnAdClicked(); }),
                           .ended = Unowned([=](bool completed) {
                             // For a completed video the order is reward, completion, close. A
                             // video broken off goes straight to close, so no reward is reported.
                             if (completed) {
                               to->OnRewarded();
                               to->OnVideoCompleted();
                             }
                             to->OnAdClosed();
                           })});
  }

  std::string EcpmLevel() const override { return "simulated"; }
};

class TencentKit final : public tencent_kit::Kit {
  void Init(const std::string&) override {}
  std::unique_ptr<tencent_kit::BannerAd> CreateBanner(const std::string&, Vec2) override {
    return std::make_unique<TencentBanner>();
  }
  std::unique_ptr<tencent_kit::RewardedAd> CreateRewarded(const std::string&) override {
    return std::make_unique<TencentVideo>();
  }
  // The simulated banner places itself.
  void AddView(const HostObject&, const tencent_kit::BannerAd&) override {}
  void RemoveView(const HostObject&, const tencent_kit::BannerAd&) override {}
};

// This network's answers go through the host bridge to the object named by the controller's kName,
// with the text "true" for failures as well as successes.
void AnswerBaidu(const char* method) {
  engine::HostBridge::Answer(AdvertisementCallback::kName, method, "true");
}

// Keeps the bare pointer, so the method name must be a string literal or live as long as the
// action.
Action BaiduAnswer(const char* method) {
  return Unowned([method] { AnswerBaidu(method); });
}

/// `failure` is null for a banner, whose failure this network keeps to itself.
DesktopHost::Handler BaiduAdvert(AdType type, const char* failure, SimulatedAdvert::Audience audience) {
  // The handler copies the audience, so each call of the served method uses the same callbacks.
  // The caller gets an empty value in either case; the outcome follows as answers.
  return [=](const HostCall&) {
    if (SimulatedAdvert::HasFill(type)) {
      SimulatedAdvert::Show(type, text::kSimulatedBaidu, audience);
    } else if (failure) {
      AnswerBaidu(failure);
    }
    return HostValue();
  };
}

DesktopHost::Handler Removal(AdType type) {
  return [type](const HostCall&) {
    SimulatedAdvert::Remove(type);
    return HostValue();
  };
}

void ServeBaidu(DesktopHost& host) {
  const std::string activity = host_class::kActivity;
  host.ServeValue(activity, "InItSDK");
  host.Serve(activity, "DestoryView", Removal(AdType::Banner));
  // The audience is given in the order shown, clicked, ended. A banner leaves out the last, so no
  // answer marks its end.
  host.Serve(activity, "SetBanner",
             BaiduAdvert(AdType::Banner, nullptr,
                         {BaiduAnswer("OnSystemCallbackBaner"), BaiduAnswer("OnActionBannerOnclick")}));
  host.Serve(activity, "SetOpenScreen",
             BaiduAdvert(AdType::Splash, "OnSystemCallbackAdFaild",
                         {BaiduAnswer("OnSystemCallbackScreen"), BaiduAnswer("OnActionOnScreenAdOnclick"),
                          [] { AnswerBaidu("OnSystemCallbackCloseScreen"); }}));
  const auto begun = [] {
    AnswerBaidu("OnActionDownLoad");
    AnswerBaidu("OnSystemCallbackVideo");
  };
  // OnActionVideoEnd is sent in both cases; for a completed video OnActionVideoFinish comes before
  // it.
  const auto ended = [](bool completed) {
    if (completed) AnswerBaidu("OnActionVideoFinish");
    AnswerBaidu("OnActionVideoEnd");
  };
  host.Serve(activity, "LoadVideo",
             BaiduAdvert(AdType::RewardedViewo, "OnPlayVideoFaild",
                         {begun, BaiduAnswer("OnActionVideoAdOnclick"), ended}));
}

}  // namespace

// Must run before anything calls either kit's Current, which throws while nothing is installed.
void ServeAdKits(DesktopHost& host) {
  csj_kit::Kit::Installed() = std::make_unique<CsjKit>();
  const std::string presenter = host_class::SplashPresenter();
  // The object bears the class name under which show and remove are served below, which ties calls
  // on it to those handlers.
  host.ServeValue(presenter, "GetInstance", HostObject{presenter});
  host.Serve(presenter, "show", PresentCsjSplash);
  host.Serve(presenter, "remove", Removal(AdType::Splash));

  tencent_kit::Kit::Installed() = std::make_unique<TencentKit>();
  ServeBaidu(host);
}
