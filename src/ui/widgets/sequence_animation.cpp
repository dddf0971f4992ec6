/*
 * Steps through the sprites in one routine, where Tick shows a frame, runs its action and moves
 * on. Play starts that routine anew; PlayReverse, Pause and Continue only set flags that it reads,
 * so they cannot revive a play that has ended.
 */
#include "ui/widgets/sequence_animation.h"

REGISTER_COMPONENT(SequenceAnimation);

void SequenceAnimation::Play() {
  IsPlaying = Foward = true;
  routine_.Stop();
  routine_ = StartRoutine(Run());
}

void SequenceAnimation::PlayReverse() {
  IsPlaying = true;
  Foward = false;
}

void SequenceAnimation::Stop() {
  mCurFrame_ = 0;
  SetSprite(0);
  IsPlaying = false;
}

void SequenceAnimation::Rewind() {
  Stop();
  Play();
}

void SequenceAnimation::AddActionAtFrame(int frame, Action action) {
  if (!diu_.emplace(frame, std::move(action)).second) {
    throw std::invalid_argument("frame " + std::to_string(frame) + " has an action already");
  }
}

void SequenceAnimation::SetSprite(int idx) {
  const Ref<Image> image = Get<Image>();
  if (!image) return;
  if (idx >= 0 && idx < FrameCount()) image->SetSprite(SpriteFrames[idx]);
  if (isSetNativeSize) image->SetNativeSize();
}

void SequenceAnimation::OnEnable() {
  mCurFrame_ = Foward ? 0 : FrameCount() - 1;
  if (AutoPlay) Play();
}

Routine SequenceAnimation::Run() {
  if (delayTime > 0) co_yield Wait::RealSeconds(delayTime);
  while (true) {
    co_yield Wait::EndOfFrame();
    if (!IsPlaying) continue;
    mDelta_ += Clock::DeltaTime();
    // At 5 FPS, more than 0.2 s must pass. The excess is dropped, so a slow frame still advances
    // by one sprite at most.
    if (mDelta_ * FPS <= 1) continue;
    mDelta_ = 0;
    if (!Tick()) co_return;
  }
}

bool SequenceAnimation::Tick() {
  if (mCurFrame_ >= 0 && mCurFrame_ < FrameCount()) {
    SetSprite(mCurFrame_);
    if (const auto found = diu_.find(mCurFrame_); found != diu_.end()) found->second();
    mCurFrame_ += Foward ? 1 : -1;
    return true;
  }
  const bool pastTheEnd = mCurFrame_ >= FrameCount();
  if (Loop) {
    if (PingPong) Foward = !pastTheEnd;
    // With 4 frames, a forward play leaves at 4 and resumes at 3 with PingPong, else at 0. A
    // backward one leaves at -1 and resumes at 0 with PingPong, else at 3.
    mCurFrame_ = pastTheEnd == PingPong ? FrameCount() - 1 : 0;
    return true;
  }
  IsPlaying = false;
  if (isAutoDisable) object().SetActive(false);
  // Emptied before the call, so the callback can set a new one for the next play.
  if (pastTheEnd) std::exchange(onPlayEndCall, nullptr)();
  return false;
}
