// A clock on a text. It counts game time up or down, and then stops or starts again.
//
//   <Timer timeFormat="MMSS" refreshSpace="1" allLength="5999" isOnce="true"/>
#pragma once

#include <map>

#include "engine/prelude.h"

enum class TimeFormat : uint8_t { HHMMSS = 1, MMSS, SS, S };
BOOST_DESCRIBE_ENUM(TimeFormat, HHMMSS, MMSS, SS, S)

class Timer : public Component {
 public:
  /// It counts in every frame, though its text changes only now and then.
  static constexpr bool kCountsSleptFrames = true;

  /// As a length: keep the one it has.
  static constexpr double kSameLength = 0;
  /// As the length of `StartTime`: go on from `currentTime`.
  static constexpr double kFromCurrentTime = -1;

  /// Sets up the object's timer, which it adds if need be, and does not start it.
  static Ref<Timer> CreateTimer(const Ref<SceneObject>& target, double allLength, TimeFormat timeFormat,
                                int refreshSpace, bool isOnce, Action action);
  static Ref<Timer> CreateTimer(const Ref<SceneObject>& target, bool isOnce, Action action);

  /// Shows the object and prepares a new count.
  void ResetTimer(bool isStartTime = true, double length = kSameLength);
  /// The same, at the end of the frame.
  Routine ResetTimerAc(bool isStartTime, double length);
  /// Prepares a count and shows its first time.
  void InitTimer(double length = kSameLength);
  /// Does nothing during a count.
  void StartTime(double length = kSameLength);
  void PauseTime() { isTiming = false; }
  void ContinueTime() { isTiming = true; }
  void CloseTimer() { isEnable = isBegin = isTiming = false; }
  void DestroyTimer();
  /// From the next start on, `action` runs when the count reaches `time`.
  void InsertActionFromTime(double time, Action action) { allUA_[time] = std::move(action); }

  void SetTimeText(std::string_view time);
  void SetTimeTextColor(Color color);
  /// Also leaves the parts of a clock format in `hours`, `minutes` and `seconds`.
  std::string GetTimerText(double time, TimeFormat format);
  /// Rounded to whole seconds; `isFill` makes it two digits.
  static std::string GetTimeText(double time, bool isFill);

  /// Starts anew whenever it is enabled.
  bool isAutoPlay = false;
  double allLength = 10;
  /// The seconds between changes of the text. Above zero it counts up, otherwise down.
  double refreshSpace = -1;
  TimeFormat timeFormat = TimeFormat::SS;
  bool isOnce = false;
  Action endAction;
  double currentTime = 0;
  /// A label around the time, with {0} in its place.
  std::string timeTxtFormat;
  /// Unless it is set, the text of the same object.
  OptionalRef<Text> timerText;

  /// Not paused.
  bool isTiming = false;
  bool isEnable = false;
  /// A count is under way, paused or not.
  bool isBegin = false;
  int hours = 0, minutes = 0, seconds = 0;

 protected:
  void OnCreate() override { FindText(); }
  void OnEnable() override;
  void OnDisable() override { CloseTimer(); }
  void Update() override;
  /// Until the text changes, an action runs or the count ends.
  int64_t FramesToChange() const override;
  void CountQuietFrames(int64_t frames) override;

 private:
  bool countsUp() const { return refreshSpace > 0; }
  bool HasReached(double time) const { return HasReached(currentTime, time); }
  bool HasReached(double reading, double time) const {
    return countsUp() ? reading >= time : reading <= time;
  }
  /// A frame's step of the count, which adds it to the reading.
  double Step() const;
  /// The reading `frames` frames after `reading`, as they would take it one by one.
  double Advanced(double reading, int64_t frames = 1) const;
  void FindText();
  void ShowTime() { SetTimeText(GetTimerText(currentTime, timeFormat)); }
  void RunActionsSince(double before);

  std::map<double, Action> allUA_;
  /// Those that are still to come in this count.
  std::map<double, Action> tempAllUA_;
  /// When the text changes next.
  double nextTime_ = 0;

  TEMPLATE_FIELDS(Timer, Component, isAutoPlay, allLength, refreshSpace, timeFormat, isOnce, timeTxtFormat,
                  timerText)
};
