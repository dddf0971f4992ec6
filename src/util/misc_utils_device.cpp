/*
 * Reads ids, addresses and positions from the engine's device layer, and has the maps service turn
 * a position or an IP address into a place. `StartGPS` switches positioning on; `GetLocationByGPS`
 * does not, but polls for a reading in the routine `Locate` and then asks for its address.
 * `GetLocationByIP` needs no reading. Both requests go through `AskMaps`, whose `read` argument
 * makes the `Location`, or nothing, out of the reply.
 */
#include <nlohmann/json.hpp>

#include "engine/device/device.h"
#include "util/app_settings.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"
#include "util/root_host.h"

namespace {

using engine::Device, engine::WebResponse;
using LocationCallback = MiscUtils::LocationCallback;

constexpr int kStartSeconds = 20;
// With the first reading, which is tried at once, that makes 12 attempts over 33 seconds.
constexpr int kRereads = 11;
constexpr int kRereadSeconds = 3;
constexpr int kMapsTimeout = 10;

const AppSettings::Maps& Maps() { return AppSettings::Current().maps; }

// Only logs how the start went. `started` stays set after a timeout, so a later reading is not
// ruled out.
Routine AwaitPositioning() {
  int waitsLeft = kStartSeconds;
  for (; Device::location().initialising() && waitsLeft > 0; --waitsLeft) co_yield Wait::RealSeconds(1);
  if (waitsLeft == 0) co_return LogUtils::Log("初始化GPS超时");
  LogUtils::Log(Device::location().failed ? "启用GPS定位失败" : "开启定位成功");
}

/// `read` makes the location out of the reply's text.
void AskMaps(const std::string& path, engine::FormFields form, const LocationCallback& ua,
             std::function<std::optional<Location>(const std::string&)> read) {
  form.emplace_back("ak", Maps().accessKey);
  // The reply comes after this call has returned, so the lambdas hold copies of what they call.
  // Offline, the failure callback runs before the return.
  MiscUtils::SendHttpPostRequest(Maps().url + path, form,
                                 Unowned([ua, read](const WebResponse* reply) { ua(read(reply->body)); }),
                                 Unowned([ua] { ua(std::nullopt); }), kMapsTimeout);
}

// `at` arrives with the coordinates that were asked about; only the address is added to it.
std::optional<Location> ReadAddress(Location at, const std::string& body) {
  const Json reply = JsonExtension::Parse(body);
  const Json& result = JsonExtension::Field(reply, "result");
  const Json& address = JsonExtension::Field(result, "addressComponent");
  if (!address.is_object()) {
    LogUtils::Log("获取定位信息失败");
    return std::nullopt;
  }
  at.province = JsonExtension::TryGetString(address, "province");
  at.city = JsonExtension::TryGetString(address, "city");
  at.cityCode = JsonExtension::TryGetString(result, "cityCode");
  return at;
}

std::optional<Location> ReadIpLocation(const std::string& body) {
  const Json reply = JsonExtension::Parse(body);
  const Json& content = JsonExtension::Field(reply, "content");
  const Json& point = JsonExtension::Field(content, "point");
  const Json& address = JsonExtension::Field(content, "address_detail");
  if (!point.is_object() || !address.is_object()) {
    LogUtils::Log("获取定位信息失败:" + body + ",it holds no point and address");
    return std::nullopt;
  }
  // The values follow the order of the members of `Location`: `x` is the longitude and `y` the
  // latitude.
  return Location{JsonExtension::TryGetString(point, "x"), JsonExtension::TryGetString(point, "y"),
                  JsonExtension::TryGetString(address, "province"),
                  JsonExtension::TryGetString(address, "city"),
                  JsonExtension::TryGetString(address, "city_code", "-1")};
}

// `ua` is taken by value because the coroutine runs on after its caller has returned.
Routine Locate(LocationCallback ua) {
  auto reading = MiscUtils::GetLatitudeAndLongitude();
  for (int tries = 0; !reading && tries < kRereads; ++tries) {
    co_yield Wait::RealSeconds(kRereadSeconds);
    reading = MiscUtils::GetLatitudeAndLongitude();
  }
  if (!reading) {
    LogUtils::Log("获取经纬度失败");
    co_return ua(std::nullopt);
  }
  const Location at{.longitude = fmt::format("{}", (*reading)[0]),
                    .latitude = fmt::format("{}", (*reading)[1])};
  // Latitude goes first, the reverse of the reading: 121.5 and 31.25 are sent as "31.25,121.5".
  AskMaps("/reverse_geocoding/v3",
          {{"location", at.latitude + "," + at.longitude}, {"output", "json"}, {"coordtype", "wgs84ll"}}, ua,
          std::bind_front(ReadAddress, at));
}

}  // namespace

std::string MiscUtils::GetDeviceMacAddress() {
  for (const engine::NetworkInterface& one : Device::NetworkInterfaces()) {
    // "en0" ends the search even when its address is empty; another interface does so only with an
    // address.
    if (one.name == "en0" || !one.hardwareAddress.empty()) return one.hardwareAddress;
  }
  return "";
}

std::string MiscUtils::GetIP(int addressType) {
  std::string last;
  for (const engine::NetworkInterface& one : Device::NetworkInterfaces()) {
    // Later matches overwrite earlier ones, so the last interface of the family wins. A type other
    // than 1 or 2 matches none.
    if (addressType == (one.isIpv6 ? 2 : 1)) last = one.address;
  }
  return last;
}

void MiscUtils::StartGPS(float desiredAccuracyInMeters, float updateDistanceInMeters) {
  if (!Device::location().enabledByUser) return LogUtils::Log("无法获取到定位，需要设置GPS权限");
  Device::location().started = true;
  RootHost().StartRoutine(AwaitPositioning());
}

std::optional<std::array<float, 2>> MiscUtils::GetLatitudeAndLongitude() {
  const auto reading = Device::location().Read();
  if (!reading) return std::nullopt;
  // Reached only with a reading in hand, so a failed attempt leaves positioning on for the next
  // one.
  Device::location().started = false;
  return std::array{reading->longitude, reading->latitude};
}

void MiscUtils::GetLocationByGPS(LocationCallback ua) {
  if (!Device::location().enabledByUser || Maps().accessKey.empty()) return ua(std::nullopt);
  RootHost().StartRoutine(Locate(std::move(ua)));
}

void MiscUtils::GetLocationByIP(LocationCallback ua) {
  if (Maps().accessKey.empty()) return ua(std::nullopt);
  AskMaps("/location/ip", {{"coor", "bd09ll"}}, ua, ReadIpLocation);
}
