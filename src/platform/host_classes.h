// The names of the host's classes, shared by the bridges that call them and the desktop host that serves
// them.
#pragma once

#include <string>

#include "util/constant_utils.h"

namespace host_class {

/// A class of the app's own host module.
inline std::string InApp(const char* suffix) { return ConstantUtils::TUMOPackageName() + suffix; }

inline std::string Tool() { return InApp(".Tool"); }

inline constexpr const char* kPlayer = "org.pelmora.engine.Player";
inline constexpr const char* kActivity = "android.app.Activity";
inline constexpr const char* kSecureSettings = "android.provider.Settings$Secure";

}  // namespace host_class
