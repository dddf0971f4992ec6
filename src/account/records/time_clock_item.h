// One choice of how long to play before the rest reminder speaks.
#pragma once

#include <memory>
#include <string>

struct TimeClockItem {
  /// In place of minutes: no reminder.
  static constexpr int kOff = -1;

  TimeClockItem(int choice, int minutes) : id(choice), mintue(minutes), second(minutes * 60) {}

  int id;  ///< Its position among the choices, from 1.
  int mintue;
  int second;
  std::string name;
};
using TimeClockItemPtr = std::shared_ptr<TimeClockItem>;
