#include "util/timer.h"

#include <fmt/format.h>

#include "engine/counting.h"
#include "util/format.h"

namespace {

constexpr int kMinute = 60;
constexpr int kHour = 60 * kMinute;

}  // namespace

REGISTER_COMPONENT(Timer);

Ref<Timer> Timer::CreateTimer(const Ref<SceneObject>& target, double allLength, TimeFormat timeFormat,
                              int refreshSpace, bool isOnce, Action action) {
  const Ref<Timer> timer = CreateTimer(target, isOnce, std::move(action));
  timer->timeFormat = timeFormat;
  timer->allLength = allLength;
  timer->refreshSpace = refreshSpace;
  timer->currentTime = timer->countsUp() ? 0 : allLength;
  timer->timerText = target->Get<Text>();
  if (timer->timerText) timer->timerText->SetText(timer->GetTimerText(timer->currentTime, timeFormat));
  return timer;
}

Ref<Timer> Timer::CreateTimer(const Ref<SceneObject>& target, bool isOnce, Action action) {
  const Ref<Timer> timer = target->GetOrAdd<Timer>();
  timer->isOnce = isOnce;
  timer->endAction = std::move(action);
  return timer;
}

void Timer::ResetTimer(bool isStartTime, double length) {
  object().SetActive(true);
  CloseTimer();
  if (isStartTime) {
    StartTime(length);
  } else {
    InitTimer(length);
  }
}

Routine Timer::ResetTimerAc(bool isStartTime, double length) {
  co_yield Wait::EndOfFrame();
  ResetTimer(isStartTime, length);
}

void Timer::InitTimer(double length) {
  if (length != kSameLength) allLength = std::max(length, 0.0);
  if (std::abs(refreshSpace) > allLength) refreshSpace = countsUp() ? allLength : -allLength;
  currentTime = countsUp() ? 0 : allLength;
  nextTime_ = currentTime + refreshSpace;
  ShowTime();
}

void Timer::StartTime(double length) {
  if (isBegin) return;
  if (length != kFromCurrentTime) InitTimer(length);
  tempAllUA_ = allUA_;
  if (alive() && object().activeSelf()) isEnable = isTiming = isBegin = true;
}

void Timer::DestroyTimer() {
  CloseTimer();
  RemoveNow();
}

void Timer::SetTimeText(std::string_view time) {
  FindText();
  if (timerText) timerText->SetText(timeTxtFormat.empty() ? std::string(time) : Format(timeTxtFormat, time));
}

void Timer::SetTimeTextColor(Color color) {
  FindText();
  if (timerText) timerText->SetColor(color);
}

std::string Timer::GetTimerText(double time, TimeFormat format) {
  // A countdown refreshes just after each whole second, and must read zero only once it has run out.
  const int whole = static_cast<int>(countsUp() ? time : std::ceil(time));
  switch (format) {
    case TimeFormat::HHMMSS:
      hours = whole / kHour;
      minutes = whole % kHour / kMinute;
      seconds = whole % kMinute;
      return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    case TimeFormat::MMSS:
      minutes = whole / kMinute;
      seconds = whole % kMinute;
      return fmt::format("{:02}:{:02}", minutes, seconds);
    case TimeFormat::SS:
    case TimeFormat::S:
      return GetTimeText(time, format == TimeFormat::SS);
  }
  return {};
}

std::string Timer::GetTimeText(double time, bool isFill) {
  return fmt::format("{:0{}}", std::llround(time), isFill ? 2 : 1);
}

void Timer::OnEnable() {
  isEnable = true;
  if (isAutoPlay) ResetTimer();
}

double Timer::Step() const {
  const double step = Clock::DeltaTime();
  return countsUp() ? step : -step;
}

// Clamped only after the steps: a count is clamped first at its end, which is a change of its text.
double Timer::Advanced(double reading, int64_t frames) const {
  return std::clamp(engine::AddedInTurn(reading, Step(), frames), 0.0, allLength);
}

void Timer::Update() {
  if (!isTiming || !isEnable) return;
  const double before = std::exchange(currentTime, Advanced(currentTime));
  RunActionsSince(before);
  if (!isEnable || !HasReached(nextTime_)) return;

  ShowTime();
  if (!HasReached(countsUp() ? allLength : 0)) {
    nextTime_ = std::clamp(nextTime_ + refreshSpace, 0.0, allLength);
    return;
  }
  if (isOnce) {
    CloseTimer();
  } else {
    ResetTimer();
  }
  endAction();
}

// Also asked on use, since a timer may be set before its object is first shown.
void Timer::FindText() {
  if (!timerText) timerText = Get<Text>();
}

int64_t Timer::FramesToChange() const {
  if (!isTiming || !isEnable || Clock::DeltaTime() <= 0) return kNoChange;
  // The next mark that the count reaches: the next change of its text, of which its end is one, or the
  // time of the next action, which runs in the frame that reaches or passes it.
  double mark = nextTime_;
  if (countsUp()) {
    const auto action = tempAllUA_.lower_bound(currentTime);
    if (action != tempAllUA_.end()) mark = std::min(mark, action->first);
  } else if (const auto after = tempAllUA_.upper_bound(currentTime); after != tempAllUA_.begin()) {
    mark = std::max(mark, std::prev(after)->first);
  }
  // The readings only grow, or only shrink, so the frames that have reached it are all those from one on.
  constexpr int64_t kMost = int64_t(1) << 40;
  const auto reached = [&](int64_t frames) { return HasReached(Advanced(currentTime, frames), mark); };
  const double guess = std::ceil(std::abs(mark - currentTime) / Clock::DeltaTime());
  const int64_t frames = engine::FirstFrame(reached, static_cast<int64_t>(std::min(guess, 1e12)), kMost);
  return frames > kMost ? kNoChange : frames;
}

void Timer::CountQuietFrames(int64_t frames) {
  if (isTiming && isEnable) currentTime = Advanced(currentTime, frames);
}

void Timer::RunActionsSince(double before) {
  std::vector<Action> due;
  const auto first = tempAllUA_.lower_bound(std::min(before, currentTime));
  const auto last = tempAllUA_.upper_bound(std::max(before, currentTime));
  for (auto entry = first; entry != last; ++entry) due.push_back(entry->second);
  tempAllUA_.erase(first, last);
  if (!countsUp()) std::ranges::reverse(due);
  for (const Action& action : due) action();
}
