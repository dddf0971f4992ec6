/*
 * Fills the advert controller's hooks with callbacks that send a record through AdManager, write a
 * trace line, or do both. Platform and play type are read from the controller when a hook fires,
 * not when it is bound, so they must already describe the current advert by then. InitCallBack has
 * to run before the first advert whose views or clicks are to be counted through these hooks.
 */
#include "platform/ads/on_call_back_ads.h"

#include "platform/ads/ad_log.h"
#include "platform/ads/ad_manager.h"
#include "platform/ads/advertisement_callback.h"
#include "protocol/envelope.pb.h"

namespace {

using Controller = AdvertisementCallback;

void Report(protocol::AdvertOperateType op) {
  AdManager::Instance().SendLookAdRecode(op, Controller::mPlayType(), Controller::Instance().mPlatformType);
}

void ReportSplash() { Report(protocol::POWER_SCREEN); }
/// Shown or clicked: the play type tells which.
void ReportBanner() { Report(protocol::CLICK); }
// The operation is looked up when the hook fires, unlike the fixed ones for splash and banner.
void ReportVideo() { Report(Controller::mAdvertOperateType()); }

// Traces before it reports. Just pointers are captured, so `line` must outlive the hook, as a
// string literal does.
Callback<bool> TraceThen(const char* line, void (*report)()) {
  return Unowned([line, report](bool state) {
    ads::Trace("{}{}状态", line, BoolText(state));
    report();
  });
}

Action ThenTrace(void (*report)(), const char* line) {
  return Unowned([report, line] {
    report();
    ads::Trace("{}", line);
  });
}

}  // namespace

void OnCallBackAds::OnCallBackEvent() {
  Controller& hooks = Controller::Instance();
  hooks.ActionCSJOnScreen = TraceThen("加载CSJ开屏", ReportSplash);
  hooks.ActionOnScreen = TraceThen("加载开屏", ReportSplash);
  hooks.ActionOnScreenAdOnclick = TraceThen("点击开屏", ReportSplash);

  hooks.ActionCSJBanner = TraceThen("加载CSJBanner", ReportBanner);
  hooks.ActionBannerCSJOnclick = TraceThen("点击CSJBanner", ReportBanner);
  hooks.ActionBanner = TraceThen("加载Banner", ReportBanner);
  hooks.ActionBannerOnclick = TraceThen("点击Banner", ReportBanner);
  hooks.TenCentOnAdExposured = ThenTrace(ReportBanner, "腾讯Banner曝光");
  hooks.TenCentBannerClicked = ThenTrace(ReportBanner, "腾讯Banner点击");
  hooks.TenCentBannerOnAdClosed = [] { ads::Trace("腾讯Banner点击关闭"); };

  hooks.ActionCSJVideo = TraceThen("加载CSJ视频", ReportVideo);
  hooks.ActionCSJVideoAdOnclick = TraceThen("点击CSJ视频", ReportVideo);
  hooks.ActionVideo = TraceThen("加载视频", ReportVideo);
  hooks.ActionVideoAdOnclick = TraceThen("点击视频", ReportVideo);
  hooks.TenCentOnDownCached = ReportVideo;
  hooks.TenCentVideoOnRewardedOnclick = ReportVideo;
  hooks.TenCentOnVideoCompleted = [] { ads::Trace("腾讯视频播放完毕"); };
}
