/*
 * Converts date-times to second or millisecond stamps by measuring from 08:00 on the first day of
 * 1970, and back by adding a stamp to a local epoch.
 */
#include "util/misc_utils.h"

namespace {

using std::chrono::milliseconds, std::chrono::seconds;

constexpr DateTime kStampEpoch(std::chrono::hours(8));

}  // namespace

int64_t MiscUtils::GetTimeStampByDateTime(DateTime time) {
  // Halves go to the even second.
  return std::chrono::round<seconds>(time - kStampEpoch).count();
}

int64_t MiscUtils::GetMillisecondsTimeStampByDateTime(DateTime time) {
  return std::chrono::round<milliseconds>(time - kStampEpoch).count();
}

DateTime MiscUtils::GetDateTimeByTimeStamp(int64_t timeStamp) { return ToLocalTime({}) + seconds(timeStamp); }

DateTime MiscUtils::GetDateTimeByMillisecondsTimeStamp(int64_t timeStamp) {
  return ToLocalTime({}) + milliseconds(timeStamp);
}
