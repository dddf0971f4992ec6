/*
 * Shifts an instant by the local zone's offset, so that the calendar and text made from the result
 * need no zone.
 */
#include "util/date_time.h"

#include <iomanip>
#include <sstream>

using std::chrono::floor, std::chrono::seconds;

DateTime ToLocalTime(engine::Clock::Date instant) {
  const std::time_t stamp = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  localtime_r(&stamp, &local);
  // The offset is the one in force at that instant: 12:00 UTC with 28800 seconds gives 20:00.
  return DateTime(floor<DateTime::duration>(instant.time_since_epoch())) + seconds(local.tm_gmtoff);
}

DateTime LocalNow() { return ToLocalTime(engine::Clock::Now()); }

std::tm CalendarOf(DateTime time) {
  const std::time_t stamp = floor<seconds>(time).time_since_epoch().count();
  std::tm calendar{};
  // gmtime_r, because localtime_r would add the offset a second time.
  gmtime_r(&stamp, &calendar);
  return calendar;
}

std::string FormatDateTime(DateTime time, const char* pattern) {
  const std::tm calendar = CalendarOf(time);
  return (std::ostringstream() << std::put_time(&calendar, pattern)).str();
}
