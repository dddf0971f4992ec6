/*
 * Reads the device's ids through the current activity and turns any `HostError` on the way into an
 * empty text.
 */
#include "platform/host_player.h"

using engine::HostObject;

std::string HostPlayer::GetDeviceIMEI_IDFA() try {
  const auto telephony = CurrentActivity().Call<HostObject>("getSystemService", "phone");
  const auto first = telephony.Call<std::string>("getImei", 0);
  const auto second = telephony.Call<std::string>("getImei", 1);
  // Each id is followed by a comma: "A" and "B" give "A,B,", while "A" alone gives "A,".
  return first + "," + (second.empty() ? "" : second + ",");
} catch (const engine::HostError&) {
  return "";
}

std::string HostPlayer::GetAndroidId() try {
  const auto resolver = CurrentActivity().Call<HostObject>("getContentResolver");
  return engine::HostClass(host_class::kSecureSettings)
      .CallStatic<std::string>("getString", resolver, "android_id");
} catch (const engine::HostError&) {
  return "";
}
