// Dates and times as the player's wall clock shows them.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

#include "engine/clock.h"

/// Carries no time zone, and reaches back to the year 1.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

DateTime ToLocalTime(engine::Clock::Date instant);
DateTime LocalNow();
/// Year, month, day, hour and so on, counted as `std::tm` counts them.
std::tm CalendarOf(DateTime time);
/// `pattern` is that of `strftime`, such as "%Y-%m-%d".
std::string FormatDateTime(DateTime time, const char* pattern);
