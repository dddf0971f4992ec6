/*
 * Turns a wanted notification into a delay in milliseconds and hands it to the host's plugin
 * class. The forms feed one another: hour and minute become a date, the calendar unit becomes an
 * interval, and the last form works out the delay and sends it. Gaining the focus clears all
 * notifications, while losing it calls the component that `Init` added.
 */
#include "platform/notification_manager.h"

#include "engine/device/host_bridge.h"
#include "util/host_classes.h"
#include "util/log_utils.h"

namespace {

namespace chrono = std::chrono;

/// What every notification looks and sounds like.
constexpr const char* kOptions =
    R"({"background":"#000000","sound":true,"vibrate":false,"lights":true,"bigIcon":"","soundName":"",)"
    R"("channel":"default","actions":[]})";

engine::HostClass Plugin() { return engine::HostClass(host_class::Notifications()); }

// The lengths are fixed, with 30 days for a month and 91 for a quarter, so long repeats drift
// against the calendar.
chrono::milliseconds IntervalOf(CalendarUnit unit) {
  switch (unit) {
    case CalendarUnit::Minute:
      return chrono::minutes(1);
    case CalendarUnit::Hour:
      return chrono::hours(1);
    case CalendarUnit::Week:
    case CalendarUnit::Weekday:
    case CalendarUnit::WeekdayOrdinal:
      return chrono::weeks(1);
    case CalendarUnit::Month:
      return chrono::days(30);
    case CalendarUnit::Quarter:
      return chrono::days(91);
    // `Day` has no case of its own and is served here.
    default:
      return chrono::days(1);
  }
}

}  // namespace

void NotificationManager::Init() {
  CleanNotification();
  getNotification_ = object().GetOrAdd<GetNotification>();
}

void NotificationManager::CleanNotification() const { Plugin().CallStatic("ClearAll"); }

void NotificationManager::NotificationMessage(String title, String message, int hour, int minute,
                                              bool isRepeatDay, CalendarUnit repeatUnit) const {
  // Flooring to days gives midnight, so at 14:20 an hour of 20 and a minute of 30 give today at
  // 20:30.
  const DateTime date =
      chrono::floor<chrono::days>(LocalNow()) + chrono::hours(hour) + chrono::minutes(minute);
  NotificationMessage(title, message, date, isRepeatDay, repeatUnit);
}

void NotificationManager::NotificationMessage(String title, String message, DateTime newDate,
                                              bool isRepeatDay, CalendarUnit repeatUnit) const {
  NotificationMessage_Android(title, message, newDate, isRepeatDay, IntervalOf(repeatUnit));
}

void NotificationManager::NotificationMessage_Android(String title, String message, DateTime newDate,
                                                      bool isRepeatDay,
                                                      chrono::milliseconds intervalTime) const {
  // Rounded up, so that a time 0.4 milliseconds ahead gives 1 and not 0, which the next line would
  // drop.
  const int64_t delay = chrono::ceil<chrono::milliseconds>(newDate - LocalNow()).count();
  if (delay <= 0) return;
  if (isRepeatDay) {
    // The interval counts only here; a single notification ignores it.
    Plugin().CallStatic("SendRepeating", delay, intervalTime.count(), title, message, std::string(kOptions));
  } else {
    Plugin().CallStatic("Send", delay, title, message, std::string(kOptions));
  }
}

void NotificationManager::OnFocus(bool hasFocus) {
  if (hasFocus) return CleanNotification();
  LogUtils::Log("创建提醒推送");
  // Empty until `Init` has run, and then losing the focus only writes the log line.
  if (getNotification_) getNotification_->GetNotificationTime();
}
