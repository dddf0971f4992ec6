// Shows a list of sprites one after the other on the image of its object.
//
//   <SequenceAnimation SpriteFrames="Common/gold_1; Common/gold_2" FPS="8" AutoPlay="true" Loop="true"/>
#pragma once

#include <map>

#include "engine/prelude.h"

class SequenceAnimation : public Component {
 public:
  /// Forwards from the current frame, in place of a play that is running.
  void Play();
  /// Turns a running play round.
  void PlayReverse();
  void Pause() { IsPlaying = false; }
  void Continue() { IsPlaying = true; }
  void Stop();
  void Rewind();
  /// Throws `std::invalid_argument` when that frame has an action already.
  void AddActionAtFrame(int frame, Action action);
  void SetSprite(int idx);
  int FrameCount() const { return static_cast<int>(SpriteFrames.size()); }
  bool IsStart() const { return routine_.running(); }

  float FPS = 5;
  std::vector<SpritePtr> SpriteFrames;
  bool IsPlaying = false;
  bool Foward = true;
  bool AutoPlay = false;
  /// With `Loop`: it turns round at each end.
  bool PingPong = false;
  bool Loop = false;
  /// The object is hidden when a play ends.
  bool isAutoDisable = false;
  bool isSetNativeSize = true;
  /// Real time before the first frame.
  float delayTime = 0;
  /// Runs once, when a forward play ends.
  Action onPlayEndCall;

 protected:
  void OnEnable() override;

 private:
  Routine Run();
  /// False when the play is over.
  bool Tick();

  RoutineHandle routine_;
  int mCurFrame_ = 0;
  /// Game time since the last tick.
  float mDelta_ = 0;
  std::map<int, Action> diu_;

  TEMPLATE_FIELDS(SequenceAnimation, Component, FPS, SpriteFrames, Foward, AutoPlay, PingPong, Loop,
                  isAutoDisable, isSetNativeSize, delayTime)
};
