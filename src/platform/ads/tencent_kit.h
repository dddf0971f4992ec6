// What the game needs of the TENG_XUN network's kit. The host installs one, which must call its listeners on
// the main thread and never from inside a call of ours.
#pragma once

#include <memory>
#include <string>

#include "engine/device/host_bridge.h"
#include "engine/geometry.h"
#include "engine/shared.h"

namespace tencent_kit {

struct Error {
  int code = 0;
  std::string message;
};

struct Listener {
  virtual ~Listener() = default;
  virtual void OnAdLoaded() = 0;
  virtual void OnError(const Error& error) = 0;
  virtual void OnAdExposured() = 0;
  virtual void OnAdClicked() = 0;
  virtual void OnAdClosed() = 0;
};

struct BannerListener : Listener {
  virtual void OnAdLeaveApp() = 0;
  virtual void OnDetailPageShown() = 0;
  virtual void OnDetailPageClosed() = 0;
};

struct RewardedListener : Listener {
  virtual void OnVideoCached() = 0;
  virtual void OnAdShown() = 0;
  virtual void OnRewarded() = 0;
  virtual void OnVideoCompleted() = 0;
};

struct BannerAd {
  virtual ~BannerAd() = default;
  virtual void LoadAndShow() = 0;
  virtual void Close() = 0;

  std::shared_ptr<BannerListener> listener;
};

struct RewardedAd {
  virtual ~RewardedAd() = default;
  virtual void Load() = 0;
  virtual void Show() = 0;
  virtual std::string EcpmLevel() const = 0;

  std::shared_ptr<RewardedListener> listener;
  bool muted = false;
};

struct Kit {
  /// Null until the host has set it.
  static std::unique_ptr<Kit>& Installed() { return engine::Shared<std::unique_ptr<Kit>>(); }
  static Kit& Current() {
    if (!Installed()) throw engine::HostError("the host has no TENG_XUN kit");
    return *Installed();
  }

  virtual ~Kit() = default;
  virtual void Init(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& placement, engine::Vec2 size) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& placement) = 0;
  /// A banner's view, into and out of the activity's layout.
  virtual void AddView(const engine::HostObject& activity, const BannerAd& banner) = 0;
  virtual void RemoveView(const engine::HostObject& activity, const BannerAd& banner) = 0;
};

}  // namespace tencent_kit
