// The advert networks' ids, and the order in which the server wants the networks tried.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/shared.h"
#include "protocol/envelopes.h"
#include "util/app_settings.h"

/// The ids that end in "_Onece" are those for a new user.
class Constants {
 public:
  static constexpr const char* tagForLog = "PelmoraAds";

  static const std::string& TenCent_Appid() { return Ads().tencent.appId; }
  static const std::string& TenCent_BannerPosId() { return Ads().tencent.normal.banner; }
  static const std::string& TenCent_RewardVideoPosId() { return Ads().tencent.normal.rewarded; }
  static const std::string& TenCent_BannerPosId_Onece() { return Ads().tencent.newUser.banner; }
  static const std::string& TenCent_RewardVideoPosId_Onece() { return Ads().tencent.newUser.rewarded; }

  static const std::string& BaiDu_Appid() { return Ads().baidu.appId; }
  static const std::string& BaiDu_BannerPosId() { return Ads().baidu.normal.banner; }
  static const std::string& BaiDu_RewardVideoPosId() { return Ads().baidu.normal.rewarded; }
  static const std::string& BaiDu_OpenScreen() { return Ads().baidu.normal.splash; }
  static const std::string& BaiDu_BannerPosId_Onece() { return Ads().baidu.newUser.banner; }
  static const std::string& BaiDu_RewardVideoPosId_Onece() { return Ads().baidu.newUser.rewarded; }
  static const std::string& BaiDu_OpenScreen_Onece() { return Ads().baidu.newUser.splash; }

  /// Nothing until the server has said.
  static std::optional<std::vector<protocol::PlatformType>>& SetplatformTypes() {
    return engine::Shared<PlayOrder>().networks;
  }

 private:
  struct PlayOrder {
    std::optional<std::vector<protocol::PlatformType>> networks;
  };
  static const AppSettings::Ads& Ads() { return AppSettings::Current().ads; }
};
