// The one way for the game to ask for adverts, and to claim what a watched video earns.
//
//   AdManager::Instance().PlayRewarded(protocol::STORE, Unowned([good] {
//     protocol::ReportAdvertRecord_C2S report = AdManager::Instance().RewardReport(protocol::STORE);
//     report.set_storeid(good->id);
//     Request(report).OnReply(...).Send();
//   }));
#pragma once

#include "engine/prelude.h"
#include "platform/ads/ad_type.h"
#include "protocol/envelopes.h"

class AdManager {
 public:
  static AdManager& Instance() { return Shared<AdManager>(); }

  /// Once, before the first login.
  void Init();

  /// `continuation` runs at most once, when a rewarded video has earned its reward. Nobody is told when
  /// there is no advert, or when another request is in flight, so never wait for it. `force` has no effect.
  void Play(AdType adType, Action continuation = {}, bool force = false);
  /// A rewarded video whose reports carry `operateType`. False when another request is in flight: this one is
  /// then dropped, and `continuation` never runs.
  bool PlayRewarded(protocol::AdvertOperateType operateType, Action continuation);
  /// Removes the banner, and ends any request in flight without its reward.
  void Destroy(AdType adType, Action action = {});

  bool IsEnable() const { return isEnable_; }
  /// Switching off removes the banner, and ends any request in flight. `Play` does not ask.
  void SetIsEnable(bool isEnable);

  /// Reports a view or a click.
  void SendLookAdRecode(protocol::AdvertOperateType op, protocol::PlayType playType,
                        protocol::PlatformType network) const;
  /// The claim for the video just watched. The caller adds what the reward is for, and sends it with
  /// `Request`, so that no other reply can pass for its own.
  protocol::ReportAdvertRecord_C2S RewardReport(protocol::AdvertOperateType op) const;
  /// The network that really serves `adType` while `network` is the current one.
  static protocol::PlatformType GetAdtypeADS(AdType adType, protocol::PlatformType network);

 private:
  bool isEnable_ = false;
};
