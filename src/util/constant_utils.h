// The fixed vocabulary of the game: keys, names, limits and paths, and the deployment's ids by their usual
// names.
#pragma once

#include <filesystem>
#include <string>

#include "util/app_settings.h"

class ConstantUtils {
 public:
  // Keys of the settings store.
  static constexpr const char* VersionKey = "versionNo";
  /// Written once the player has agreed to the terms: only then does the first run end.
  static constexpr const char* FirstRunKey = "firstRunKey";
  static constexpr const char* DownloadKey = "downLoadKey";
  static constexpr const char* IsAgreement = "IsAgreement";
  static constexpr const char* IsAgreementLogin = "IsAgreementLogin";
  static constexpr const char* IOSPayTransactionIdKey = "iOSPayTransactionIdKey";

  static constexpr const char* appNamePrefix = "pelmora";
  static constexpr const char* BundleInfoConfigName = "Bundle.txt";
  static constexpr const char* MultilingualTagStart = "<L>";
  static constexpr const char* MultilingualTagEnd = "</L>";
  static constexpr int goldUplimit = 9999999;
  static constexpr float MoveScreeCoe = 0.25f;

  // Sprites.
  static constexpr const char* DefaultHeadIconName = "common_default_head";
  static constexpr const char* DefaultBoyHeadIconName = "common_boy";
  static constexpr const char* DefaultGirlHeadIconName = "common_girl";
  static constexpr const char* CommonShareThumbIconName = "common_share_thumb";

  // Sharing.
  static constexpr const char* ShareName = "Share";
  static constexpr const char* ShareSettingNode = "推荐好友";
  static constexpr const char* SharePayNodeCodePanel = "支付码";
  static constexpr const char* AliyunImagePreviewPattern = "?x-oss-process=image/resize,h_200";
  static constexpr const char* AliyunImagePreviewPatternWithCustomSize =
      "{0}?x-oss-process=image/resize,h_{1}";

  static const std::string& SharePrintScreenUrl() { return Product().shareLandingPage; }
  static const std::string& WebAddKid() { return Product().webSite; }
  static const std::string& WebAddVURN() { return Product().siblingWebSite; }
  static const std::string& SkuId() { return Product().skuPrefix; }
  static const std::string& QQServiceNumber() { return Product().qqServiceNumber; }
  static const std::string& WechatServiceNumber() { return Product().wechatServiceNumber; }
  static const std::string& QQGroupNumber() { return Product().qqGroupNumber; }
  static const std::string& TUMOAppId() { return Product().appStoreId; }
  static const std::string& QASTAppId() { return Product().siblingAppStoreId; }
  static const std::string& QASTPackageName() { return Product().siblingPackageName; }
  static std::string SkuVIPId() { return SkuId() + "vip."; }
  /// The application identifier, with which the name of every host class begins.
  static std::string TUMOPackageName();

  static std::filesystem::path PrintScreenPath();
  static std::filesystem::path SaveImage() { return PrintScreenPath(); }
  static std::filesystem::path LogErrorPath();

 private:
  static const AppSettings::Product& Product() { return AppSettings::Current().product; }
};

/// The names of the configuration tables.
class ConfigConstantUtils {
 public:
  static constexpr const char* LanguageConfig = "LanguageConfig";
  static constexpr const char* CountryConfig = "CountryConfig";
  static constexpr const char* LevelConfig = "CountryLevelConfig";
  static constexpr const char* LevelBolckConfig = "BlockGold";
  static constexpr const char* AchievementConfig = "AchievementConfig";
  static constexpr const char* ShopConfig = "StoreConfig";
  static constexpr const char* SouvenirConfig = "SouvenirConfig";
  static constexpr const char* SystemErrorConfig = "SystemErrorConfig";
  static constexpr const char* VipRightConfig = "VipRightConfig";
};

class Constant {
 public:
  /// True from the creation of the root object until it is disabled or destroyed.
  static bool& AppAlive();
};
