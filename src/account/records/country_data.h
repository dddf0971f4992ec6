// A country's card: what its table row says, and how far the player has come there.
#pragma once

#include <memory>
#include <string>

#include <boost/describe/enum.hpp>

/// Mexico, Egypt, India and Greece can be played. `QAST` is the card that advertises a sibling app.
enum class CountryEnum { MOXIGE = 1, AIJI, YINDU, XILA, ZHONGGUO, RIBEN, QAST };
BOOST_DESCRIBE_ENUM(CountryEnum, MOXIGE, AIJI, YINDU, XILA, ZHONGGUO, RIBEN, QAST)

struct CountryData {
  bool isStatic = false;  ///< The advertising card.
  CountryEnum countryId{};
  std::string name;
  bool isLock = false;
  std::string initPicId;
  std::string curPicId;
  int picNum = 0;
  int starNum = 0;
  int specialNum = 0;
  int needGold = 0;
  bool isLight = false;  ///< Lit on the footprints map.
  bool isCanLight = false;
  int picCurNum = 0;
  int starCurNum = 0;
  std::string playTime;
};
using CountryDataPtr = std::shared_ptr<CountryData>;

struct CountryLanguageData {
  std::string name;  ///< Translated.
  std::string des;   ///< A text id.
};
