/*
 * Moves up to seven properties of one object side by side, each along its own list of keys. A play
 * ends the former one, then starts a routine for each chosen channel that is on and moves. The
 * routine waits out its delay, walks the keys frame by frame and hands each place to Show. At the
 * end it runs the channel's end action and counts the channel as finished; the one that completes
 * the count raises lastEndAction.
 */
#include "ui/widgets/common_animation.h"

#include <fmt/format.h>

#include "util/root_host.h"

using keyframes::kChannels;
using keyframes::SlotOf;
using keyframes::ValueAt;

REGISTER_COMPONENT(CommonAnimation);

Routine CommonAnimation::PlayAnimation(AnimationType type, float delayTime, float time) {
  if (delayTime != 0) co_yield Wait::RealSeconds(delayTime);
  Init(type);
  const int keyCount = ChannelOf(type).keyCount;
  // The direction is read once, and ping-pong turns only this copy. isLoop is read after each
  // round, so switching it off lets the round run out and the channel finish as usual.
  for (bool forward = isFoward;;) {
    keyframes::Walk walk(keyCount, keyframes::SpeedOf(keyCount, time), forward);
    while (!walk.done()) {
      co_yield Wait::EndOfFrame();
      // A paused frame passes without a step, so the walk resumes where it stood.
      if (!isPause) Show(type, walk.Step(Clock::DeltaTime()));
    }
    if (!isLoop) break;
    if (isPingPong) forward = !forward;
    if (delayTime != 0) co_yield Wait::RealSeconds(delayTime);
  }
  try {
    FinishChannel(type);
  } catch (const std::exception& error) {
    engine::LogError(fmt::format("<color=red>报了个错：\n{}\n</color>", error.what()));
  }
}

void CommonAnimation::Stop() {
  for (const AnimationType type : kChannels) {
    // The handles must be asked before EndRoutines stops them. Init also clears isStop, which is
    // why that is set last.
    if (routines_[SlotOf(type)].running()) Init(type);
  }
  EndRoutines();
  isStop = true;
}

void CommonAnimation::Init() {
  for (const AnimationType type : kChannels) {
    if (ChannelOf(type).isOn) Init(type);
  }
}

void CommonAnimation::Init(AnimationType type) {
  Show(type, keyframes::StartOf(ChannelOf(type).keyCount, isFoward));
  isPause = isStop = false;
}

void CommonAnimation::Clear() {
  EndRoutines();
  for (const AnimationType type : kChannels) {
    const Channel channel = ChannelOf(type);
    channel.isOn = false;
    channel.delayTime = channel.time = 0;
    channel.endAction = nullptr;
  }
  lastEndAction = nullptr;
  pointList = angleList = scaleList = {};
  alphaList = fillAmountList = {};
  colorList.clear();
  sizeList.clear();
  isStop = isDisappear = isPause = isAutoPlay = isBackInit = isLoop = isPingPong = false;
  isFoward = true;
  disType = DisappearType::Destroy;
  caSpace = CASpace::TransformSelf;
}

void CommonAnimation::OnEnable() {
  if (isAutoPlay) Play();
}

CommonAnimation::Channel CommonAnimation::ChannelOf(AnimationType type) {
  const auto of = [](bool& isOn, const auto& keys, float& delayTime, float& time, Action& endAction) {
    // Two equal keys, such as 1; 1, do not move, nor does a single key: a play passes them over,
    // though Init still shows the first. Three or more count as moving even when they are equal.
    const bool moves = keys.size() > 2 || (keys.size() == 2 && keys[0] != keys[1]);
    return Channel{isOn, delayTime, time, endAction, static_cast<int>(keys.size()), moves};
  };
  switch (type) {
    case AnimationType::Point:
      return of(point, pointList, pointDelayTime, pointTime, pointEndAction);
    case AnimationType::Angle:
      return of(angle, angleList, angleDelayTime, angleTime, angleEndAction);
    case AnimationType::Scale:
      return of(scale, scaleList, scaleDelayTime, scaleTime, scaleEndAction);
    case AnimationType::Color:
      return of(color, colorList, colorDelayTime, colorTime, colorEndAction);
    case AnimationType::Alpha:
      return of(alpha, alphaList, alphaDelayTime, alphaTime, alphaEndAction);
    case AnimationType::Size:
      return of(size, sizeList, sizeDelayTime, sizeTime, sizeEndAction);
    case AnimationType::FillAmount:
      return of(fillAmount, fillAmountList, fillAmountDelayTime, fillAmountTime, fillAmountEndAction);
  }
  throw std::invalid_argument("there is no such animation channel");
}

void CommonAnimation::PlayChannels(std::span<const AnimationType> types) {
  EndRoutines();
  animationNum = currentFisishNum = 0;
  isStop = true;
  // By now the former play has ended, even if the object is hidden and nothing new starts.
  if (!alive() || !object().activeInScene()) return;
  // Routines on this component would end when its object is hidden; on the root host they go on.
  const Ref<Component> host = isPlayOnDisable ? Ref<Component>(RootHost()) : Ref<Component>(this);
  for (const AnimationType type : types) {
    const Channel channel = ChannelOf(type);
    if (!channel.isOn || !channel.moves) continue;
    ++animationNum;
    routines_[SlotOf(type)] = host->StartRoutine(PlayAnimation(type, channel.delayTime, channel.time));
  }
}

void CommonAnimation::EndRoutines() {
  for (const RoutineHandle& routine : routines_) routine.Stop();
  ++playSerial_;
}

void CommonAnimation::Show(AnimationType type, keyframes::Place place) {
  if (ChannelOf(type).keyCount == 0) return;
  switch (type) {
    case AnimationType::Point:
      return keyframes::SetPoint(rect(), caSpace, ValueAt(pointList, place));
    case AnimationType::Angle:
      return rect().SetEulerAngles(ValueAt(angleList, place));
    case AnimationType::Scale:
      return rect().SetLocalScale(ValueAt(scaleList, place));
    case AnimationType::Color:
      if (const auto graphic = Get<Graphic>()) graphic->SetColor(ValueAt(colorList, place));
      return;
    case AnimationType::Alpha:
      return object().GetOrAdd<CanvasGroup>()->SetAlpha(ValueAt(alphaList, place));
    case AnimationType::Size:
      return rect().SetSizeDelta(ValueAt(sizeList, place));
    case AnimationType::FillAmount:
      if (const auto image = Get<Image>()) image->SetFillAmount(ValueAt(fillAmountList, place));
      return;
  }
}

void CommonAnimation::FinishChannel(AnimationType type) {
  // The end action may start, stop or clear a play, or destroy the object. If the serial has
  // changed, the handles and counts no longer belong to this channel's play, and it must not touch
  // them.
  const int serial = playSerial_;
  ChannelOf(type).endAction();
  if (!alive() || playSerial_ != serial) return;
  routines_[SlotOf(type)] = {};
  ++currentFisishNum;
  if (isBackInit) Init(type);
  // With three channels in play, the first two to finish return here and the third goes on to
  // lastEndAction.
  if (currentFisishNum != animationNum) return;
  lastEndAction();
  if (isDisappear && alive()) keyframes::Disappear(object(), disType);
}
