// What a player earns beside gold and stars: achievements, souvenirs and the days of the sign-in week.
#pragma once

#include <memory>
#include <string>

#include "account/records/country_data.h"

enum class AchievementType { Daily, MoXiGe, AiJi, YinDu, XiLa };
BOOST_DESCRIBE_ENUM(AchievementType, Daily, MoXiGe, AiJi, YinDu, XiLa)
enum class RewardedType { Souever, Gold };

struct AchievementData {
  bool IsClaimable() const { return isComplete && !isGetRewarded; }

  std::string id;
  AchievementType type = AchievementType::Daily;
  std::string titleId;  ///< The title itself, translated.
  std::string desId;    ///< The description itself, translated.
  std::string iconId;
  int pogressMax = 0;
  int curPogress = 0;
  bool isComplete = false;
  bool isGetRewarded = false;
  RewardedType rewardedType = RewardedType::Souever;
  std::string rewTitle;  ///< A text id.
  std::string rewDes;    ///< A text id.
  std::string rewarded;  ///< An amount of gold, or a souvenir's id.
};
using AchievementDataPtr = std::shared_ptr<AchievementData>;

struct SouvenirData {
  std::string id;
  std::string iconId;
  std::string title;  ///< A text id.
  std::string des;    ///< A text id.
  CountryEnum countryId{};
  bool isOwn = false;
};
using SouvenirDataPtr = std::shared_ptr<SouvenirData>;

/// The same numbers as `protocol::GoodType`.
enum class SignRewardedType { ICON = 1, BGM, PIC, AUTOTAG = 5, GOLD, SOUVENIR, ROCKET };

enum class SignState {
  NOTSTART,     ///< Still to come.
  OVER,         ///< Signed.
  PAST,         ///< Missed.
  RETROACTIVE,  ///< Missed yesterday, which a VIP may make up.
  CAN,          ///< Today, and not yet signed.
};

struct SignData {
  std::string dataTime;  ///< "yyyy-MM-dd"
  SignRewardedType rewardedType{};
  std::string rewardedTypeIcon;  ///< With the reward type's number after it, the name of a sprite.
  std::string rewardedTypeTitle;
  int rewarded = 0;  ///< An item's id, or a count of tools or gold.
  SignState state = SignState::NOTSTART;
  std::string day;
  bool isToday = false;
};
using SignDataPtr = std::shared_ptr<SignData>;
