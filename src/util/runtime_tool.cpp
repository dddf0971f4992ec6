/*
 * Gathers helpers for screens: checks on typed text, local time and age, wording of durations and
 * numbers, and usage reports. Time stamps are turned into date-times by `MiscUtils`, and the
 * methods that need the present take it from `LocalNow`. The reporting methods end in
 * `RecordTrack`, which picks the message by whether a token is present and hands it to the app
 * hooks.
 */
#include "util/runtime_tool.h"

#include <nlohmann/json.hpp>

#include "engine/device/device.h"
#include "engine/ui/text.h"
#include "protocol/envelope.pb.h"
#include "protocol/envelopes.h"
#include "text/common.h"
#include "util/app_hooks.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"
#include "util/parse.h"

namespace {

using std::chrono::days, std::chrono::floor;

constexpr size_t kPhoneNumberLength = 11;
constexpr size_t kPostalCodeLength = 6;
constexpr size_t kSecondsStampLength = 10;
constexpr size_t kMillisecondsStampLength = 13;
constexpr int kRecentDays = 3;

/// Moves whole units out of `amount`, but only once it exceeds one: 60 seconds stay 60 seconds.
int64_t Carry(int64_t& amount, int unit) {
  // `exchange` leaves the remainder in `amount` and returns the old value: 125 with unit 60
  // returns 2 and leaves 5.
  return amount > unit ? std::exchange(amount, amount % unit) / unit : 0;
}

}  // namespace

void RuntimeTool::CopyTxt(const std::string& text) {
  if (text.empty()) return;
  engine::Device::SetClipboard(text);
  // The tip appears only if the clipboard then reads back as filled.
  if (!engine::Device::Clipboard().empty()) AppHooks::Current().openSimpleTip(text::kCopied);
}

bool RuntimeTool::IsRightTelNum(const std::string& telNum) {
  return utf8::Length(telNum) == kPhoneNumberLength && telNum.starts_with('1');
}

bool RuntimeTool::IsPostalcode(const std::string& postalcode) {
  return postalcode.size() == kPostalCodeLength &&
         postalcode.find_first_not_of("0123456789") == std::string::npos;
}

bool RuntimeTool::InputPassOnEndEdit(const std::string& passText) {
  // True means that a space or a non-ASCII byte was found; empty text gives false.
  return std::ranges::any_of(passText, [](unsigned char byte) { return byte == ' ' || !isascii(byte); });
}

bool RuntimeTool::IsTestChannel() { return MiscUtils::GetChannel() == "Test"; }
bool RuntimeTool::IsTestOnlineChannel() { return MiscUtils::GetChannel() == "TestOnline"; }

TimeStage RuntimeTool::GetCurrentTimeStage() {
  const int hour = CalendarOf(LocalNow()).tm_hour;
  // Night is 18:00 to 5:59, morning starts at 6, noon at 11 and afternoon at 14.
  if (hour < 6 || hour >= 18) return TimeStage::Night;
  if (hour < 11) return TimeStage::Morning;
  return hour < 14 ? TimeStage::Noon : TimeStage::Afternoon;
}

int RuntimeTool::GetAgeByNow(DateTime birthday) {
  const std::tm now = CalendarOf(LocalNow()), born = CalendarOf(birthday);
  const bool stillToCome = std::pair(now.tm_mon, now.tm_mday) < std::pair(born.tm_mon, born.tm_mday);
  // `stillToCome` counts as 1 before this year's birthday. Someone born on 29 February turns a
  // year older on 1 March in a common year.
  return now.tm_year - born.tm_year - stillToCome;
}

float RuntimeTool::GetTotalSeconds() {
  const DateTime now = LocalNow();
  // Time left until the next local midnight: 21,600 at 18:00, and a full 86,400 at midnight
  // itself.
  return std::chrono::duration<float>(floor<days>(now) + days(1) - now).count();
}

DateTime RuntimeTool::ConvertToDateTime(const std::string& timestamp) {
  // The length alone decides the unit. Text of any other length gives the first day of year 1
  // instead of an exception.
  const bool inSeconds = timestamp.size() == kSecondsStampLength;
  if (!inSeconds && timestamp.size() != kMillisecondsStampLength)
    return std::chrono::local_days(std::chrono::year(1) / 1 / 1);
  const std::optional<int64_t> stamp = ParseNumber<int64_t>(timestamp);
  if (!stamp) throw std::invalid_argument(timestamp + " is no time stamp");
  return inSeconds ? MiscUtils::GetDateTimeByTimeStamp(*stamp)
                   : MiscUtils::GetDateTimeByMillisecondsTimeStamp(*stamp);
}

bool RuntimeTool::IsTimeEnd(const std::string& timestamp) {
  if (timestamp.empty()) return false;
  // The distance has no sign, so past and future stamps count alike. 3 days and 23 hours floor to
  // 3 and give false; 4 days give true.
  const auto wholeDays = floor<days>(std::chrono::abs(ConvertToDateTime(timestamp) - LocalNow())).count();
  LogUtils::LogError(fmt::format("==========================时间={} timestamp={}", wholeDays, timestamp),
                     false);
  return wholeDays > kRecentDays;
}

std::string RuntimeTool::RevertToTime(int64_t allTime, int type, int timeSpwan) {
  if (timeSpwan == 0) throw std::invalid_argument("a duration cannot be divided by 0");
  int64_t seconds = allTime / timeSpwan;
  int64_t minutes = Carry(seconds, 60);
  int64_t hours = Carry(minutes, 60);
  // Returns before days are carried, so 30 hours stay 30h. 7,325 seconds give 2h here and
  // 02时02分05秒 in the last form.
  if (type == 2) return hours > 0 ? fmt::format("{}h", hours) : fmt::format("{:02}min", minutes);
  const int64_t wholeDays = Carry(hours, 24);
  if (type == 1) return fmt::format("{:02}天{:02}小时{:02}分钟", wholeDays, hours, minutes);
  return fmt::format("{:02}时{:02}分{:02}秒", hours, minutes, seconds);
}

float RuntimeTool::ConvertPointNum(float num, int count) {
  const auto places = static_cast<float>(count);
  // Cuts towards zero and does not round: 3.149 with 2 places goes through 314 to 3.14.
  return std::trunc(std::pow(10.0f, places) * num) * std::pow(0.1f, places);
}

std::string RuntimeTool::NumberToChinese(int number) {
  static constexpr const char* kUnitByLength[] = {"", "", "十", "百", "千", "万", "十", "百"};
  const std::string digits = std::to_string(number);
  // The `int` argument selects the overload that spells a digit; the unit then follows from the
  // number of digits left, so 25 becomes 二, 十 and 五.
  std::string word = MiscUtils::NumToString(number < 0 ? 0 : digits[0] - '0');
  if (digits.size() == 1) return word;
  const char* unit = digits.size() < std::size(kUnitByLength) ? kUnitByLength[digits.size()] : "";
  return word + unit + NumberToChinese(ParseNumber<int>(digits.substr(1)).value_or(0));
}

int RuntimeTool::GetCharactersLen(const std::string& message, const engine::Text& text) {
  return static_cast<int>(std::lround(text.AdvanceOf(message)));
}

std::string RuntimeTool::ReduceNickNameToLength(const std::string& str, int length) {
  return MiscUtils::ReduceStringToLength(str, length);
}

void RuntimeTool::RecordTrack(const std::string& trackName) { RecordTrack(trackName, nullptr); }

void RuntimeTool::RecordTrack(const std::string& trackName, const Json& json) {
  // Generic, as the device and user reports are separate types with the same two setters.
  const auto fill = [&](auto* report) {
    report->set_pagename(trackName);
    if (!json.is_null()) report->set_paramjson(JsonExtension::ToJson(json));
  };
  protocol::Msg_C2S message;
  if (AppHooks::Current().currentToken().empty()) {
    message.set_protoid(protocol::REPORT_DEVICE_TRACK_C2S);
    message.mutable_reportdevicetrack()->set_machinecode(engine::Device::UniqueId());
    fill(message.mutable_reportdevicetrack());
  } else {
    message.set_protoid(protocol::REPORT_USER_TRACK_C2S);
    fill(message.mutable_reportusertrack());
  }
  AppHooks::Current().sendTrackReport(message);
}

void RuntimeTool::ReportEnterCountry(const std::string& name, int countryId) {
  RecordTrack(name, {{"cid", countryId}});
}

void RuntimeTool::ReportLevel(const std::string& name, int countryId, int levelId, int levelType,
                              std::optional<bool> passed) {
  Json parameters = {{"cid", countryId}, {"lid", levelId}, {"lt", levelType}};
  // An absent result leaves `p` out, which differs from sending false.
  if (passed) parameters["p"] = *passed;
  RecordTrack(name, parameters);
}
