// What the game needs of the CHUAN_SHAN_JIA network's kit. The host installs one, which must call its
// listeners on the main thread and never from inside a call of ours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/host_bridge.h"
#include "engine/geometry.h"
#include "engine/shared.h"

namespace csj_kit {

enum class Orientation : uint8_t { Vertical, Horizontal };

/// The interaction type of an advert that installs an app.
inline constexpr int kDownloadAd = 4;

// The settings of one request. Fields left out keep neutral defaults: the splash slot, for one,
// sets just its id and image size, so its adCount stays 0.
struct Slot {
  std::string codeId;
  engine::Vec2 imageSize{0}, expressViewSize{0};
  bool supportsDeepLink = false;
  bool isRewardedVideo = false;
  int adCount = 0;
  Orientation orientation = Orientation::Vertical;
  std::string rewardName;
  int rewardAmount = 0;
  std::string userId, mediaExtra;
};

// Hears how an app download started from an advert goes. The names come by reference, so an
// implementation that keeps one must copy it.
struct DownloadListener {
  using Name = const std::string&;
  virtual ~DownloadListener() = default;
  virtual void OnIdle() = 0;
  virtual void OnDownloadActive(int64_t total, int64_t current, Name file, Name app) = 0;
  virtual void OnDownloadPaused(int64_t total, int64_t current, Name file, Name app) = 0;
  virtual void OnDownloadFailed(int64_t total, int64_t current, Name file, Name app) = 0;
  virtual void OnDownloadFinished(int64_t total, Name file, Name app) = 0;
  virtual void OnInstalled(Name file, Name app) = 0;
};

// An advert keeps its download listener alive through the shared pointer. The pointer is empty
// until set, and the wrapper sets none on a splash that installs no app.
struct Ad {
  virtual ~Ad() = default;
  std::shared_ptr<DownloadListener> downloadListener;
};

// The failure half that the load listeners share; success has a different signature for each
// format and is added by the derived types.
struct LoadListener {
  virtual ~LoadListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
};

struct SplashListener {
  virtual ~SplashListener() = default;
  virtual void OnAdClicked(int type) = 0;
  virtual void OnAdShow(int type) = 0;
  virtual void OnAdSkip() = 0;
  virtual void OnAdTimeOver() = 0;
  virtual void OnAdClose() = 0;
};

/// The host's splash presenter shows it, by its `handle`.
struct SplashAd : Ad {
  engine::HostObject handle;
  // Stays 0 unless the kit sets it, which counts as an advert that installs no app.
  int interactionType = 0;
  std::shared_ptr<SplashListener> listener;
};

struct SplashLoadListener : LoadListener {
  virtual void OnSplashAdLoad(std::shared_ptr<SplashAd> ad) = 0;
};

// Has no field for its listener: unlike the splash and rewarded types, it gets one as an argument
// of Client::ShowBanner.
struct ExpressAd : Ad {
  int slideIntervalMilliseconds = 0;
};

struct ExpressListener {
  virtual ~ExpressListener() = default;
  virtual void OnAdClicked(const ExpressAd& ad) = 0;
  virtual void OnAdShow(const ExpressAd& ad) = 0;
  virtual void OnAdViewRenderError(const ExpressAd& ad, int code, const std::string& message) = 0;
  virtual void OnAdViewRenderSucc(const ExpressAd& ad, float width, float height) = 0;
  virtual void OnAdClose(const ExpressAd& ad) = 0;
};

struct ExpressLoadListener : LoadListener {
  // The list may be empty. Its elements are shared, so a listener that copies a pointer keeps that
  // advert alive after the call.
  virtual void OnExpressAdLoad(const std::vector<std::shared_ptr<ExpressAd>>& ads) = 0;
};

struct RewardedListener {
  virtual ~RewardedListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdVideoBarClick() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnVideoComplete() = 0;
  virtual void OnVideoError() = 0;
  virtual void OnRewardVerify(bool verified, int amount, const std::string& name) = 0;
};

// The listener must be set before Client::ShowRewarded, which takes none of its own.
struct RewardedAd : Ad {
  std::shared_ptr<RewardedListener> listener;
};

struct RewardedLoadListener : LoadListener {
  virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardedAd> ad) = 0;
  virtual void OnExpressRewardVideoAdLoad(std::shared_ptr<RewardedAd> ad) = 0;
  virtual void OnRewardVideoCached() = 0;
};

/// Loads and shows adverts.
struct Client {
  virtual ~Client() = default;
  virtual void LoadSplash(const Slot& slot, std::shared_ptr<SplashLoadListener> listener) = 0;
  virtual void LoadBanner(const Slot& slot, std::shared_ptr<ExpressLoadListener> listener) = 0;
  virtual void LoadRewarded(const Slot& slot, std::shared_ptr<RewardedLoadListener> listener) = 0;
  virtual void ShowBanner(const engine::HostObject& activity, std::shared_ptr<ExpressAd> ad,
                          std::shared_ptr<ExpressListener> listener) = 0;
  virtual void DestroyBanner(const ExpressAd& ad) = 0;
  virtual void ShowRewarded(std::shared_ptr<RewardedAd> ad) = 0;
};

struct Kit {
  /// Null until the host has set it.
  static std::unique_ptr<Kit>& Installed() { return engine::Shared<std::unique_ptr<Kit>>(); }
  // Throws instead of returning null, so callers can use the reference at once. The host must
  // install its kit before the first call, CSJ::Init included.
  static Kit& Current() {
    if (!Installed()) throw engine::HostError("the host has no CHUAN_SHAN_JIA kit");
    return *Installed();
  }

  virtual ~Kit() = default;
  virtual std::string Version() const = 0;
  // Hands over ownership, so the caller decides how long the client lives.
  virtual std::unique_ptr<Client> CreateClient() = 0;
};

}  // namespace csj_kit
