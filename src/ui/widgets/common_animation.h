// The simple animator: one list of keys for each of seven properties of its own object, all played at
// once. A list needs its flag switched on, and keys that differ.
//
//   <CommonAnimation point="true" pointList="0 0; 0 24" pointTime="0.8" caSpace="RectTransformSelf"
//                    alpha="true" alphaList="0.6; 1" alphaTime="0.8"
//                    isAutoPlay="true" isLoop="true" isPingPong="true"/>
#pragma once

#include "ui/widgets/keyframes.h"

class CommonAnimation : public Component {
 public:
  using AnimationType = keyframes::AnimationType;
  using CASpace = keyframes::CASpace;
  using DisappearType = keyframes::DisappearType;

  // Every play ends the one before it. On a hidden object it starts nothing.
  void Play() { PlayChannels(keyframes::kChannels); }
  void PlayPoint() { PlayChannels({{AnimationType::Point}}); }
  void PlayAngle() { PlayChannels({{AnimationType::Angle}}); }
  void PlayScale() { PlayChannels({{AnimationType::Scale}}); }
  void PlayColor() { PlayChannels({{AnimationType::Color}}); }
  void PlayAlpha() { PlayChannels({{AnimationType::Alpha}}); }
  void PlaySize() { PlayChannels({{AnimationType::Size}}); }
  void PlayFillAmount() { PlayChannels({{AnimationType::FillAmount}}); }
  /// The routine of one channel. Positions follow `caSpace`.
  Routine PlayAnimation(AnimationType type, float delayTime, float time);

  /// Sends the running channels back to their first key, and runs no end action.
  void Stop();
  void Pause() { isPause = true; }
  void Continue() { isPause = false; }
  /// Shows the first key of every channel that is on.
  void Init();
  void Init(AnimationType type);
  /// Ends the play and drops every setting but `isPlayOnDisable`. The times become 0.
  void Clear();

  bool point = false, angle = false, scale = false, color = false, alpha = false, size = false,
       fillAmount = false;
  Action pointEndAction, angleEndAction, scaleEndAction, colorEndAction, alphaEndAction, sizeEndAction,
      fillAmountEndAction;
  /// When every channel of the play has finished.
  Event<> lastEndAction;

  std::vector<Vec3> pointList, angleList, scaleList;
  std::vector<Color> colorList;
  std::vector<float> alphaList;
  std::vector<Vec2> sizeList;
  std::vector<float> fillAmountList;
  /// Real time before a channel starts, and before each round of a loop.
  float pointDelayTime = 0, angleDelayTime = 0, scaleDelayTime = 0, colorDelayTime = 0, alphaDelayTime = 0,
        sizeDelayTime = 0, fillAmountDelayTime = 0;
  /// Game time for all of a channel's keys.
  float pointTime = 1, angleTime = 1, scaleTime = 1, colorTime = 1, alphaTime = 1, sizeTime = 1,
        fillAmountTime = 1;

  CASpace caSpace = CASpace::TransformSelf;
  bool isLoop = false;
  /// With `isLoop`: each round runs the other way.
  bool isPingPong = false;
  bool isFoward = true;
  bool isAutoPlay = false;
  /// A finished channel shows its first key again.
  bool isBackInit = false;
  /// A play goes on when the object is hidden.
  bool isPlayOnDisable = false;
  /// After `lastEndAction` the object goes, as `disType` says.
  bool isDisappear = false;
  bool isPause = false;
  bool isStop = false;
  DisappearType disType = DisappearType::Destroy;
  /// The channels that the latest play started, and those of them that have finished.
  int animationNum = 0, currentFisishNum = 0;

 protected:
  void OnEnable() override;

 private:
  /// The fields of one channel.
  struct Channel {
    bool& isOn;
    float& delayTime;
    float& time;
    Action& endAction;
    int keyCount;
    bool moves;
  };

  Channel ChannelOf(AnimationType type);
  void PlayChannels(std::span<const AnimationType> types);
  void EndRoutines();
  void Show(AnimationType type, keyframes::Place place);
  void FinishChannel(AnimationType type);

  std::array<RoutineHandle, keyframes::kChannels.size()> routines_;
  /// Tells a channel that its own end action has ended the play.
  int playSerial_ = 0;

  TEMPLATE_FIELDS(CommonAnimation, Component, point, angle, scale, color, alpha, size, fillAmount, pointList,
                  angleList, scaleList, colorList, alphaList, sizeList, fillAmountList, pointDelayTime,
                  angleDelayTime, scaleDelayTime, colorDelayTime, alphaDelayTime, sizeDelayTime,
                  fillAmountDelayTime, pointTime, angleTime, scaleTime, colorTime, alphaTime, sizeTime,
                  fillAmountTime, caSpace, isLoop, isPingPong, isFoward, isAutoPlay, isBackInit,
                  isPlayOnDisable, isDisappear, disType)
};
