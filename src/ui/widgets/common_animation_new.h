// The keyframe animator for small motions. It has a list of tracks for each of seven properties; a list
// plays one track after the other, and the lists play side by side. A list needs its flag switched on.
//
//   <CommonAnimationNew scale="true" isAutoPlay="true">
//     <scaleAnimationList><track scaleList="0; 1.2; 1" playTime="0.3"/></scaleAnimationList>
//   </CommonAnimationNew>
#pragma once

#include "ui/widgets/animation_tracks.h"

class CommonAnimationNew : public Component {
 public:
  using AnimationType = keyframes::AnimationType;
  using CASpace = keyframes::CASpace;
  using DisappearType = keyframes::DisappearType;

  static constexpr int kWholeList = -1;

  // Each plays one track of its list, or the whole list, beside whatever that channel is playing already:
  // the play stepped last shows its pose, and each runs its end actions. Nothing happens while the
  // channel's flag is off or the object is hidden.
  CommonAnimationNew& PlayPoint(int index = kWholeList) { return Play(AnimationType::Point, index); }
  CommonAnimationNew& PlayAngle(int index = kWholeList) { return Play(AnimationType::Angle, index); }
  CommonAnimationNew& PlayScale(int index = kWholeList) { return Play(AnimationType::Scale, index); }
  CommonAnimationNew& PlayColor(int index = kWholeList) { return Play(AnimationType::Color, index); }
  CommonAnimationNew& PlayAlpha(int index = kWholeList) { return Play(AnimationType::Alpha, index); }
  CommonAnimationNew& PlaySize(int index = kWholeList) { return Play(AnimationType::Size, index); }
  CommonAnimationNew& PlayFillAmount(int index = kWholeList) {
    return Play(AnimationType::FillAmount, index);
  }
  void PlayAll();
  /// Plays tracks from one of this animator's lists as a sequence, whatever that list's flag says.
  CommonAnimationNew& PlayAllByAnimationType(const std::vector<const CommonAnimationBase*>& tracks);
  CommonAnimationNew& PlayOneByAnimation(const CommonAnimationBase* track);

  /// Leaves the object as it is, and runs no end action.
  void Stop();
  void Pause() { isPause = true; }
  void Continue() { isPause = false; }
  bool IsPlaying() const { return !isPause && !isStop; }
  /// Drops the tracks and the settings, but for the channel flags, `isPlayOnDisable` and `lastEndAction`.
  void Clear();
  /// The tracks that have started and not ended.
  int currentPlayingCount() const;

  bool point = false, scale = false, alpha = false, color = false, size = false, angle = false,
       fillAmount = false;
  bool isLoop = false;
  /// With `isLoop`: each round reverses the order of the tracks.
  bool isPingPong = false;
  /// The order of the tracks; that of a track's keys is its own `foward`.
  bool isFoward = true;
  /// A sequence that ends shows its start pose again.
  bool isBackInit = false;
  bool isAutoPlay = false;
  /// A play goes on when the object is hidden.
  bool isPlayOnDisable = false;
  /// After `lastEndAction` the object goes, as `disType` says.
  bool isDisappear = false;
  DisappearType disType = DisappearType::Destroy;
  /// When the last running track has ended.
  Event<> lastEndAction;

  std::vector<CommonAnimationPoint> pointAnimationList;
  std::vector<CommonAnimationAngle> angleAnimationList;
  std::vector<CommonAnimationScale> scaleAnimationList;
  std::vector<CommonAnimationColor> colorAnimationList;
  std::vector<CommonAnimationAlpha> alphaAnimationList;
  std::vector<CommonAnimationSize> sizeAnimationList;
  std::vector<CommonAnimationFillAmount> fillAmountAnimationList;

  bool isPause = false;
  bool isStop = true;
  /// Hosts the latest play.
  Ref<Component> playBaseMb;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Tracks are named by their place, since a list may change while it plays.
  using Sequence = std::vector<int>;

  struct Playing {
    int id = 0;
    RoutineHandle routine;
  };

  bool IsOn(AnimationType channel) const;
  /// Null past the end of the list.
  CommonAnimationBase* TrackAt(AnimationType channel, int index);
  Sequence TracksWhere(AnimationType channel, const std::function<bool(const CommonAnimationBase&)>& wanted);
  CommonAnimationNew& Play(AnimationType channel, int index);
  void StartSequence(AnimationType channel, Sequence sequence);
  Routine PlaySequence(AnimationType channel, Sequence sequence, int id);
  Routine PlayTrack(AnimationType channel, int index);
  void FinishSequence(AnimationType channel, int firstTrack, int id);
  /// Takes a sequence off `playing_`, and ends it if it still runs.
  void Forget(int id);

  /// The sequences that have started and not ended, oldest first.
  std::vector<Playing> playing_;
  int lastId_ = 0;
  /// Tells a routine that one of its own end actions has stopped every play.
  int stops_ = 0;

  TEMPLATE_FIELDS(CommonAnimationNew, Component, point, scale, alpha, color, size, angle, fillAmount, isLoop,
                  isPingPong, isFoward, isBackInit, isAutoPlay, isPlayOnDisable, isDisappear, disType,
                  pointAnimationList, angleAnimationList, scaleAnimationList, colorAnimationList,
                  alphaAnimationList, sizeAnimationList, fillAmountAnimationList)
};
