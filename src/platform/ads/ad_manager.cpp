/*
 * Stands in front of the AdvertisementCallback controller, which does the playing, and builds the
 * advert reports for the server. Both kinds of report come from one builder; the view report is
 * sent here, while the reward report is handed to the caller. The builder reads the advert's id
 * and type from the controller's shared state at that moment, so a report has to be built before
 * another advert changes them.
 */
#include "platform/ads/ad_manager.h"

#include "engine/device/device.h"
#include "net/request.h"
#include "platform/ads/ad_log.h"
#include "platform/ads/advertisement_callback.h"
#include "platform/masked.h"
#include "protocol/envelope.pb.h"
#include "protocol/wire_rules.h"
#include "util/misc_utils.h"

namespace {

using Controller = AdvertisementCallback;

constexpr const char* kViewReport = "1";
constexpr const char* kRewardReport = "2";

protocol::ReportAdvertRecord_C2S Report(const char* reportType, protocol::AdvertOperateType op,
                                        protocol::PlayType playType, protocol::PlatformType network) {
  protocol::ReportAdvertRecord_C2S report;
  const protocol::PlatformType server = AdManager::GetAdtypeADS(Controller::mAdType(), network);
  // With no network the field stays unset. A splash still gets one, because GetAdtypeADS has
  // replaced the argument by then.
  if (server != Controller::kNoNetwork) report.set_platform_type(server);
  report.set_advert_operate_type(op);
  report.set_platformsystem(MiscUtils::GetPlatform());
  report.set_machinecode(engine::Device::UniqueId());
  report.set_playtype(playType);
  report.set_reporttype(reportType);
  report.set_advertid(Controller::mAdsId());
  report.set_isfirst(Controller::Instance().IsFirstStartUp);
  return report;
}

}  // namespace

void AdManager::Init() {
  Controller::Instance().InitSDK();
  isEnable_ = true;
}

void AdManager::Play(AdType adType, Action continuation, bool force) {
  Controller::Instance().PlayADS(adType, std::move(continuation), force);
}

// On false the continuation has been dropped and will not run, so the caller must not wait for it.
bool AdManager::PlayRewarded(protocol::AdvertOperateType operateType, Action continuation) {
  // A request that is dropped must not relabel the video that is playing.
  if (Controller::IsAplly()) return false;
  Controller::mAdvertOperateType() = operateType;
  Play(AdType::RewardedViewo, std::move(continuation), true);
  return true;
}

void AdManager::Destroy(AdType adType, Action action) {
  Controller::Instance().Destroy(adType, std::move(action));
}

// The exchange yields the old value, so the banner is destroyed only on the step from true to
// false; false to false does nothing more, and false to true only sets the flag.
void AdManager::SetIsEnable(bool isEnable) {
  // The player's record is read again now and then, and a member may be watching a video meanwhile: only
  // the switch itself ends what is in flight.
  if (std::exchange(isEnable_, isEnable) && !isEnable) Destroy(AdType::Banner);
}

void AdManager::SendLookAdRecode(protocol::AdvertOperateType op, protocol::PlayType playType,
                                 protocol::PlatformType network) const {
  ads::Trace("advertOperateTypeadvertOperateType{}", protocol::NameOf(op));
  ads::Trace("PlayType ADStypePlayType ADStypePlayType ADStype{}", protocol::NameOf(playType));
  // Traces the network as it was passed in, which for a splash can differ from the one in the
  // report.
  ads::Trace("PlatformType platformTypePlatformType platformType{}", protocol::NameOf(network));
  ads::Trace("advert_Operate_Type{}", protocol::NameOf(op));
  ads::Trace("machineCode{}", Masked(engine::Device::UniqueId()));
  ads::Trace("advertIdadvertIdadvertIdadvertId{}", Controller::mAdsId());
  // Whatever the server answers ends here, where nobody can take it for a reward.
  Request(Report(kViewReport, op, playType, network)).OnReply([] {}).Send();
}

// Takes the play type and the network from the controller, not from arguments, so call it while
// they still describe the advert that earned the reward.
protocol::ReportAdvertRecord_C2S AdManager::RewardReport(protocol::AdvertOperateType op) const {
  return Report(kRewardReport, op, Controller::mPlayType(), Controller::Instance().mPlatformType);
}

// A splash counts as CHUAN_SHAN_JIA whatever network is given; other types keep theirs, kNoNetwork
// included.
protocol::PlatformType AdManager::GetAdtypeADS(AdType adType, protocol::PlatformType network) {
  return adType == AdType::Splash ? protocol::CHUAN_SHAN_JIA : network;
}
