// A level, its area and its handbook picture: what the tables say, and the player's progress.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/records/country_data.h"

enum class LevelType { NORMAL, SPECIAL, TEACH };
enum class TeachType { NONE = 0, TEACH1 = 2, TEACH2, TEACH3, TEACH4 };
BOOST_DESCRIBE_ENUM(TeachType, NONE, TEACH1, TEACH2, TEACH3, TEACH4)
/// Who must watch a video before a newly unlocked level: nobody, all but VIPs, or everyone.
enum class LookAdType { NORMAL, NOTVIP, ALL };

/// The picture that a normal level adds to the handbook.
struct HandbookData {
  int id = 0;  ///< The level's.
  CountryEnum countryId{};
  int index = 0;  ///< The level's position among all the levels of its country, from 0.
  std::string levelName;
  bool isUnlock = false;
  std::string hdId;
  std::string pixId;
  std::string title;
  std::string des;
};
using HandbookDataPtr = std::shared_ptr<HandbookData>;

/// An area of sixteen levels.
struct LevelBlockData {
  CountryEnum countryId{};
  int blockId = 0;
  bool isLockBlock = false;
  int unlockBlockGold = 0;
  std::string blockPicId;
};
using LevelBlockDataPtr = std::shared_ptr<LevelBlockData>;

struct LevelData {
  int rowId = 0;  ///< Its row of four within the country, from 1.
  CountryEnum countryId{};
  int blockId = 0;  ///< Its area within the country, from 1.
  int levelId = 0;
  std::string levelName;
  LevelType levelType = LevelType::NORMAL;
  TeachType teachType = TeachType::NONE;

  bool isVip = false;
  bool isLock = false;
  bool isGoldLock = false;  ///< It can be bought, for `unlockGold`.
  int unlockGold = 0;
  LookAdType lookAdType = LookAdType::NORMAL;
  bool isNewUnlock = false;

  std::vector<std::string> mapIds;  ///< In the order of play.
  std::string picId;
  /// Finishing in fewer seconds than these earns that many stars.
  int oneStarTime = 0, twoStarTime = 0, threeStarTime = 0;
  bool isPass = false;
  int specialLevelTime = 0;
  bool isLookAdUnlock = false;
  bool isLookedAd = false;
  std::string levelDes, targetDes, rewardedDes, explainDes, autoTagDes;

  int ground = 0;     ///< How many maps it has.
  int curGround = 0;  ///< How many of them are done.
  int curStarCount = 0;
  int curUseTime = 0;
  int encourageLanguageId = 0;
  HandbookDataPtr handbookData;   ///< Only a normal level has one.
  bool isRepeatComplete = false;  ///< Already played today.

  int oneStarGold = 0, twoStarGold = 0, threeStarGold = 0;
  std::vector<std::string> specialLevelPassGolds;  ///< Empty for a normal level.
  int rewardedMultiple = 0;
  int curGetRewardedGold = 0;
  int adRewarded = 0;  ///< The gold that a video after the level adds.
};
using LevelDataPtr = std::shared_ptr<LevelData>;
