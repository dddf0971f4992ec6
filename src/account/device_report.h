// What the game tells the server about the device: once at start, and again after each login.
#pragma once

#include "util/misc_utils.h"

namespace device_report {

/// By satellite, or else by network address. It may answer with nothing.
void FindLocation(MiscUtils::LocationCallback found);

/// The install key, made at the first start.
std::string RecordDownLoadKey();

void SendPhoneInfo(const std::optional<Location>& location);
void SendUserInfo(const std::optional<Location>& location);

}  // namespace device_report
