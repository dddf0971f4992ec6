// Sets and clears the phone's local notifications. Only a hot fix creates it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "util/date_time.h"
#include "util/persistent_component.h"

enum class CalendarUnit : int {
  Era = 2,
  Year = 4,
  Month = 8,
  Day = 16,
  Hour = 32,
  Minute = 64,
  Second = 128,
  Week = 256,
  Weekday = 512,
  WeekdayOrdinal = 1024,
  Quarter = 2048
};

/// Chooses the reminders to set when the app loses focus. The game has none.
class GetNotification : public Component {
 public:
  void GetNotificationTime() {}
  std::string MessageText() const { return ""; }
  DateTime GetDateTimeByDayOfWeek(std::chrono::weekday dow, int hour, int minute) const {
    return std::chrono::local_days(std::chrono::year(1) / 1 / 1);
  }

  std::vector<std::string> messages{"700100236", "700100247", "700100248", "700100249"};
};

class NotificationManager : public Component {
  using String = const std::string&;

 public:
  static NotificationManager& Instance() {
    return PersistentComponent<NotificationManager>("NotificationManager");
  }

  void Init();
  void CleanNotification() const;

  /// At that time today. A time that has passed sets nothing, here and below.
  void NotificationMessage(String title, String message, int hour, int minute, bool isRepeatDay,
                           CalendarUnit repeatUnit) const;
  void NotificationMessage(String title, String message, DateTime newDate, bool isRepeatDay,
                           CalendarUnit repeatUnit) const;
  void NotificationMessage_Android(String title, String message, DateTime newDate, bool isRepeatDay,
                                   std::chrono::milliseconds intervalTime) const;
  void NotificationMessage_iOS(String title, String message, DateTime newDate, bool isRepeatDay,
                               CalendarUnit repeatUnit) const {}

 protected:
  void OnFocus(bool hasFocus) override;

 private:
  Ref<GetNotification> getNotification_;
};
