#include "account/device_report.h"

#include "engine/device/device.h"
#include "engine/storage/settings_store.h"
#include "net/request.h"
#include "platform/host_player.h"
#include "platform/third_party_sdk_manager.h"
#include "protocol/envelope.pb.h"
#include "util/constant_utils.h"
#include "util/date_time.h"
#include "util/log_utils.h"

namespace device_report {
namespace {

/// The two reports have the same members.
template <class Report>
void Send(const std::optional<Location>& location, std::string_view logLabel) {
  Report report;
  if (location) {
    const auto& [longitude, latitude, province, city, cityCode] = *location;
    for (const std::string& part : {longitude, latitude, province, city, cityCode}) {
      LogUtils::Log(fmt::format("{} location：{}", logLabel, part));
    }
    report.set_longitude(longitude);
    report.set_latitude(latitude);
    report.set_city(city);
  }
  report.set_imei(HostPlayer::GetDeviceIMEI_IDFA());
  report.set_idfa(report.imei());
  report.set_oaid(ThirdPartySdkManager::Instance().GetDeviceOAID());
  report.set_mac(ThirdPartySdkManager::Instance().GetDeviceMAC());
  report.set_androidid(HostPlayer::GetAndroidId());
  report.set_machinecode(engine::Device::UniqueId());
  report.set_channel(MiscUtils::GetChannel());
  report.set_phonemodel(engine::Device::Model());
  report.set_phonesystemversion(engine::Device::OperatingSystem());
  report.set_downloadkey(RecordDownLoadKey());
  Request(report).Send();
}

}  // namespace

std::string RecordDownLoadKey() {
  using engine::SettingsStore;
  if (!SettingsStore::HasKey(ConstantUtils::DownloadKey)) {
    SettingsStore::SetString(ConstantUtils::DownloadKey, FormatDateTime(LocalNow(), "%Y%m%I%M%S"));
  }
  return SettingsStore::GetString(ConstantUtils::DownloadKey);
}

void FindLocation(MiscUtils::LocationCallback found) {
  MiscUtils::GetLocationByGPS(Unowned([found](const std::optional<Location>& location) {
    location ? found(location) : MiscUtils::GetLocationByIP(found);
  }));
}

void SendPhoneInfo(const std::optional<Location>& location) {
  Send<protocol::ReportPhoneInfo_C2S>(location, "上报设备信息");
}

void SendUserInfo(const std::optional<Location>& location) {
  Send<protocol::ReportUserInfo_C2S>(location, "上报用户信息");
}

}  // namespace device_report
