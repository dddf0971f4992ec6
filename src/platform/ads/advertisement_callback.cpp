/*
 * Carries an advert request from acceptance to its end and decides which network serves it.
 * PlayADS drops a request while IsAplly is set; otherwise it rotates the network if that is due,
 * stores the continuation and kind in shared state, and lets GetAdvertiser call the network's own
 * method. The networks' listeners come back through EndRequest or EndVideo to free the slot, and
 * through NameBanner to name what was shown. Until a network is chosen, normally by IsFirstOpen,
 * requests end unserved.
 */
#include "platform/ads/advertisement_callback.h"

#include "engine/storage/settings_store.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/on_call_back_ads.h"
#include "protocol/envelope.pb.h"
#include "protocol/wire_rules.h"
#include "util/constants.h"

namespace {

using engine::SettingsStore;
using protocol::BAIDU, protocol::CHUAN_SHAN_JIA, protocol::TENG_XUN;

constexpr const char* kRequestCountKey = "StoringData";
constexpr const char* kNetworkIndexKey = "AdvertisingLogo";
constexpr int kRequestsPerNetwork = 10;

// An absent order becomes an empty one, so callers need test only for empty. What IsFirstOpen
// writes through the reference is what RotateIfDue later walks through.
std::vector<protocol::PlatformType>& PlayOrder() {
  auto& order = Constants::SetplatformTypes();
  return order ? *order : order.emplace();
}

void TraceChoice(AdType adType, protocol::PlatformType network) {
  const char* kind = std::array{"Splash", "Banner", "RewardedViewo"}[static_cast<size_t>(adType)];
  if (network == CHUAN_SHAN_JIA) {
    ads::Trace("请求穿山甲广告{0}请求穿山甲广告{0}", kind);
  } else if (network == TENG_XUN) {
    ads::Trace("加载腾讯广告{0}加载腾讯广告{0}加载腾讯广告{0}", adType == AdType::Splash ? "开屏" : kind);
  } else {
    ads::Trace("请求百度广告{0}请求百度广告{0}请求百度广告{0}请求百度广告{0}请求百度广告{0}", kind);
  }
}

}  // namespace

AdvertisementCallback::State::State() : playType(protocol::SHOW_TYPE), operateType(protocol::FINISH) {}

void AdvertisementCallback::InitSDK() {
  IsAplly() = false;
  csj.Init();
  tencent_kit::Kit::Current().Init(Constants::TenCent_Appid());
  OnInItSDK();
  OnCallBackAds::Instance().InitCallBack();
}

void AdvertisementCallback::IsFirstOpen(bool isTrue) {
  IsFirstStartUp = isTrue;
  std::vector<Network>& order = PlayOrder();
  if (IsFirstStartUp) {
    for (const Network network : order)
      ads::Trace("Constants.SetplatformTypes:{}", protocol::NameOf(network));
    return SetADSAdvertiser(order.empty() ? CHUAN_SHAN_JIA : order.front());
  }
  if (order.empty()) order = {BAIDU, CHUAN_SHAN_JIA, TENG_XUN};
  if (AdvertisementsIndex_ >= order.size()) AdvertisementsIndex_ = 0;
  SetADSAdvertiser(order[AdvertisementsIndex_]);
}

void AdvertisementCallback::PlayADS(AdType adType, Action continuation, bool) {
  if (IsAplly()) return;
  if (!IsFirstStartUp) RotateIfDue();
  // Flag, continuation and kind are stored before the network is called, because the request can
  // end inside that call and EndRequest compares the kind.
  IsAplly() = true;
  actionCallBack() = std::move(continuation);
  mAdType() = adType;
  GetAdvertiser(adType, mAdvertisement);
}

void AdvertisementCallback::RotateIfDue() {
  NumberAdvertisements_ = SettingsStore::GetInt(kRequestCountKey, NumberAdvertisements_);
  const std::vector<Network>& order = PlayOrder();
  // With the limit at 10, ten requests bring the saved count to 10; the eleventh finds it there,
  // moves on by one network and is itself saved as 1.
  if (!SettingsStore::HasKey(kNetworkIndexKey) || NumberAdvertisements_ < kRequestsPerNetwork ||
      order.empty())
    return;
  NumberAdvertisements_ = 0;
  if (++AdvertisementsIndex_ >= order.size()) AdvertisementsIndex_ = 0;
  // RemoveBanner goes by mAdvertisement, so it must run before the new network is set.
  RemoveBanner();
  SetADSAdvertiser(order[AdvertisementsIndex_]);
}

void AdvertisementCallback::GetAdvertiser(AdType adType, Network network) {
  if (!IsFirstStartUp) {
    SettingsStore::SetInt(kRequestCountKey, ++NumberAdvertisements_);
    SettingsStore::SetInt(kNetworkIndexKey, static_cast<int>(AdvertisementsIndex_));
  }
  if (network == kNoNetwork) {
    // Before the play order there is nobody to ask, and a request left open would drop every later one.
    ads::Trace("No advert network is chosen yet: the request ends unserved");
    actionCallBack() = {};
    return EndRequest(adType);
  }
  if (IsFirstStartUp && network == CHUAN_SHAN_JIA) UseCsjNewUserSlots();
  TraceChoice(adType, network);

  switch (adType) {
    case AdType::Splash:
      return PlayCsjSplash();
    case AdType::Banner:
      if (network == CHUAN_SHAN_JIA) return PlayCsjBanner();
      return network == TENG_XUN ? LoadAndShowBanner() : OnBanerAdvertisement();
    case AdType::RewardedViewo:
      if (network == CHUAN_SHAN_JIA) return PlayCsjVideo();
      if (network == TENG_XUN) return LoadRewardVideoAd();
      misSelect_ = true;
      return OnAdvertisementVideo();
  }
}

void AdvertisementCallback::Destroy(AdType adType, Action action) {
  // Overwriting the stored continuation is what makes a request in flight lose its reward.
  actionCallBack() = std::move(action);
  if (mAdvertisement == CHUAN_SHAN_JIA && adType == AdType::Banner)
    csj.bannerHideEvt.AddOnce(this, &AdvertisementCallback::DestroyHandler);
  RemoveBanner(adType);
  IsAplly() = false;
}

void AdvertisementCallback::RemoveBanner(AdType adType) {
  if (mAdvertisement == BAIDU) OnDestoryBanerAdvertisement();
  if (mAdvertisement == TENG_XUN) RemoveTencentBanner();
  if (mAdvertisement == CHUAN_SHAN_JIA && adType == AdType::Banner) csj.DestroyBanner();
}

void AdvertisementCallback::GetAddBanner() {
  if (!isMember()()) PlayADS(AdType::Banner);
}

void AdvertisementCallback::EndRequest(AdType adType) {
  if (mAdType() == adType) IsAplly() = false;
}

Action AdvertisementCallback::EndVideo(Network network) {
  if (!AwaitsVideo(network, "the end")) return {};
  // Clearing this first makes a repeated end fail the check above and yield an empty action. The
  // busy flag is down before the caller runs the continuation, so that may ask for another advert.
  // If another kind was accepted meanwhile, the stored action is not the video's and stays put.
  videoNetwork_ = kNoNetwork;
  EndRequest(AdType::RewardedViewo);
  return mAdType() == AdType::RewardedViewo ? std::exchange(actionCallBack(), {}) : Action();
}

bool AdvertisementCallback::AwaitsVideo(Network network, const char* news) const {
  if (videoNetwork_ == network) return true;
  engine::LogWarning(
      fmt::format("{} reports {} of a video that is not playing", protocol::NameOf(network), news));
  return false;
}

// Reads the marker without setting it, so a new user whose advert never appeared gets the new
// user's id again. The result refers to one of the two id arguments, which must outlive it.
const std::string& AdvertisementCallback::ChooseId(const ads::Marker& firstShow, const std::string& newUserId,
                                                   const std::string& normalId) {
  const bool isNew = WantsNewUserId(firstShow);
  isNew ? UseNewUserId(newUserId) : UseNormalId(normalId);
  return isNew ? newUserId : normalId;
}

void AdvertisementCallback::TraceNewOrOldId(bool isNew) {
  ads::Trace("{}mAdsIdmAdsIdmAdsIdmAdsId:{}", isNew ? "新用户" : "老用户", mAdsId());
}

// The caller works out isNew beforehand, since the marker it rests on is set here at the end. For
// a new user, the first show is named "NU_", the second "RC_" with one reload, and the third "RC_"
// with no reload.
void AdvertisementCallback::NameBanner(const ads::BannerMarkers& markers, bool isNew,
                                       const AppSettings::AdNetwork& ids,
                                       void (AdvertisementCallback::*reload)()) {
  isNew ? UseNewUserId(ids.newUser.banner) : UseNormalId(ids.normal.banner);
  if (!isNew && !markers.reloaded.isSet()) {
    (this->*reload)();
    markers.reloaded.Set();
  }
  markers.first.Set();
}
