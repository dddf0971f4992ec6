// The time spent in a country, as the player reads it.
#pragma once

#include <string>

/// `playTime` is a `CountryData`'s, which holds seconds or a duration, depending on the screen that wrote it.
std::string PlayTimeLabel(std::string playTime);
