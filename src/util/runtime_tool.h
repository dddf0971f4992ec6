// Small services for screens: error tips, checks of typed text, durations and dates, and the track reports.
#pragma once

#include <optional>
#include <string>

#include "engine/prelude.h"
#include "util/date_time.h"
#include "util/json_extension.h"

namespace engine {
class Text;
}

enum class TimeStage : uint8_t { Morning = 1, Noon, Afternoon, Night };

class RuntimeTool {
 public:
  /// Copies a text to the clipboard and says so in a tip.
  static void CopyTxt(const std::string& text);

  static bool IsRightTelNum(const std::string& telNum);
  static bool IsPostalcode(const std::string& postalcode);
  /// True when the password is not acceptable: it holds a space, or something beyond ASCII.
  static bool InputPassOnEndEdit(const std::string& passText);

  static bool IsTestChannel();
  static bool IsTestOnlineChannel();

  static TimeStage GetCurrentTimeStage();
  static int GetAgeByNow(DateTime birthday);
  /// Until the next local midnight.
  static float GetTotalSeconds();
  /// Takes a Unix stamp of 10 digits (seconds) or 13 (milliseconds); any other length gives the year 1.
  /// Throws `std::invalid_argument` when it is no number.
  static DateTime ConvertToDateTime(const std::string& timestamp);
  /// Whether the stamp lies more than three whole days from now.
  static bool IsTimeEnd(const std::string& timestamp);
  /// A duration of `allTime / timeSpwan` seconds. Type 1 is "01天02小时03分钟", type 2 is "26h" or "03min",
  /// and any other is "02时03分04秒".
  static std::string RevertToTime(int64_t allTime, int type = 0, int timeSpwan = 1);

  /// Cuts `num` to `count` decimal places.
  static float ConvertPointNum(float num, int count);
  /// Digit by digit: 15 is "一十五".
  static std::string NumberToChinese(int number);
  /// The width of `message` in the font and size of `text`.
  static int GetCharactersLen(const std::string& message, const engine::Text& text);
  static std::string ReduceNickNameToLength(const std::string& str, int length);

  /// Tells the server what the player is looking at: by device before sign-in, by user after.
  static void RecordTrack(const std::string& trackName);
  static void RecordTrack(const std::string& trackName, const Json& json);
  static void ReportEnterCountry(const std::string& name, int countryId);
  /// `data` is a level's record.
  template <class Level>
  static void ReportEnterGame(const std::string& name, const Level& data) {
    ReportLevel(name, static_cast<int>(data.countryId), data.levelId, static_cast<int>(data.levelType),
                std::nullopt);
  }
  template <class Level>
  static void ReportSettleGame(const std::string& name, const Level& data) {
    ReportLevel(name, static_cast<int>(data.countryId), data.levelId, static_cast<int>(data.levelType),
                data.isPass);
  }

 private:
  static void ReportLevel(const std::string& name, int countryId, int levelId, int levelType,
                          std::optional<bool> passed);
};
