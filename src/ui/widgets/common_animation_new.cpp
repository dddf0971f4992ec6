/*
 * Runs sequences of tracks, any number at a time. The play methods pick track indices and pass
 * them to StartSequence, which starts one PlaySequence routine per sequence; that runs PlayTrack
 * for each index in turn and closes with FinishSequence. playing_ holds the handles, and the
 * sequence that leaves none running raises lastEndAction. Tracks are looked up again by index
 * after each wait, because a pointer into a list does not survive a change to that list.
 */
#include "ui/widgets/common_animation_new.h"

#include <fmt/format.h>

#include "util/root_host.h"

using keyframes::kChannels;
using keyframes::SlotOf;

REGISTER_COMPONENT(CommonAnimationNew);

void CommonAnimationNew::PlayAll() {
  for (const AnimationType channel : kChannels) Play(channel, kWholeList);
}

// Tracks are matched by address, so a pointer from elsewhere finds nothing. The given order is
// kept within each channel: scale 1, point 0, scale 0 becomes the scale sequence 1, 0 and the
// point sequence 0.
CommonAnimationNew& CommonAnimationNew::PlayAllByAnimationType(
    const std::vector<const CommonAnimationBase*>& tracks) {
  for (const AnimationType channel : kChannels) {
    Sequence sequence;
    for (const CommonAnimationBase* track : tracks) {
      const Sequence found = TracksWhere(channel, [track](const auto& own) { return &own == track; });
      sequence.insert(sequence.end(), found.begin(), found.end());
    }
    StartSequence(channel, std::move(sequence));
  }
  return *this;
}

CommonAnimationNew& CommonAnimationNew::PlayOneByAnimation(const CommonAnimationBase* track) {
  return PlayAllByAnimationType({track});
}

void CommonAnimationNew::Stop() {
  // The list is emptied before the routines are stopped, so it never shows a half-stopped play.
  for (const Playing& playing : std::exchange(playing_, {})) playing.routine.Stop();
  ++stops_;
  isPause = false;
  isStop = true;
}

void CommonAnimationNew::Clear() {
  Stop();
  pointAnimationList.clear();
  angleAnimationList.clear();
  scaleAnimationList.clear();
  colorAnimationList.clear();
  alphaAnimationList.clear();
  sizeAnimationList.clear();
  fillAmountAnimationList.clear();
  isStop = isDisappear = isAutoPlay = isLoop = isPingPong = isBackInit = false;
  isFoward = true;
  disType = DisappearType::Destroy;
}

// Counts sequences, so a list of three tracks is one. An entry can outlive its routine, hence the
// test.
int CommonAnimationNew::currentPlayingCount() const {
  return static_cast<int>(
      std::ranges::count_if(playing_, [](const Playing& playing) { return playing.routine.running(); }));
}

void CommonAnimationNew::OnEnable() {
  // A play that went on while the object was hidden is left alone; starting again would run a
  // second one beside it.
  if (isPlayOnDisable && currentPlayingCount() > 0) return;
  if (isAutoPlay) return PlayAll();
  for (const AnimationType channel : kChannels) {
    if (IsOn(channel)) StartSequence(channel, TracksWhere(channel, &CommonAnimationBase::autoPlay));
  }
}

void CommonAnimationNew::OnDisable() {
  // This ends only the routines hosted here. Those on the root host go on, and isStop stays as it
  // is while one of them runs.
  StopAllRoutines();
  std::erase_if(playing_, [](const Playing& playing) { return !playing.routine.running(); });
  if (currentPlayingCount() == 0) isStop = true;
}

bool CommonAnimationNew::IsOn(AnimationType channel) const {
  // The order must be that of SlotOf, which is not the order in which the header declares the
  // flags. The same holds for the lists in TrackAt.
  return std::array{point, angle, scale, color, alpha, size, fillAmount}[SlotOf(channel)];
}

CommonAnimationBase* CommonAnimationNew::TrackAt(AnimationType channel, int index) {
  const auto in = [index](auto& list) -> CommonAnimationBase* {
    return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
  };
  return std::array{in(pointAnimationList),     in(angleAnimationList), in(scaleAnimationList),
                    in(colorAnimationList),     in(alphaAnimationList), in(sizeAnimationList),
                    in(fillAmountAnimationList)}[SlotOf(channel)];
}

CommonAnimationNew::Sequence CommonAnimationNew::TracksWhere(
    AnimationType channel, const std::function<bool(const CommonAnimationBase&)>& wanted) {
  Sequence found;
  for (int index = 0; const CommonAnimationBase* track = TrackAt(channel, index); ++index) {
    if (wanted(*track)) found.push_back(index);
  }
  return found;
}

CommonAnimationNew& CommonAnimationNew::Play(AnimationType channel, int index) {
  // The flag comes first, so a bad index throws only on a channel that is on. With three tracks,
  // index 3 throws and any negative index means the whole list.
  if (!IsOn(channel)) return *this;
  if (index < 0) {
    StartSequence(channel, TracksWhere(channel, [](const auto&) { return true; }));
  } else if (TrackAt(channel, index)) {
    StartSequence(channel, {index});
  } else {
    throw std::out_of_range(fmt::format("the animator of {} has no track {}", object().path(), index));
  }
  return *this;
}

void CommonAnimationNew::StartSequence(AnimationType channel, Sequence sequence) {
  if (sequence.empty() || !alive() || !object().activeInScene()) return;
  if (!isFoward) std::ranges::reverse(sequence);
  isPause = isStop = false;
  playBaseMb = isPlayOnDisable ? Ref<Component>(RootHost()) : Ref<Component>(this);
  std::erase_if(playing_, [](const Playing& playing) { return !playing.routine.running(); });
  // The routine needs its id to take itself off playing_ later, and its handle exists only once it
  // has started.
  const int id = ++lastId_;
  playing_.push_back({id, playBaseMb->StartRoutine(PlaySequence(channel, std::move(sequence), id))});
}

Routine CommonAnimationNew::PlaySequence(AnimationType channel, Sequence sequence, int id) {
  const int stops = stops_;
  for (size_t next = 0;;) {
    const int index = sequence[next++];
    co_yield PlayTrack(channel, index);
    if (CommonAnimationBase* track = TrackAt(channel, index)) track->PlayEndAction();
    // The end action may have done anything, so the track is looked up again.
    CommonAnimationBase* track = TrackAt(channel, index);
    // The turn is stored in the track, so its next run goes the other way, in a later play too.
    if (track && track->pingPong) track->foward = !track->foward;
    if (!alive() || stops_ != stops) co_return;

    if (next < sequence.size()) continue;
    if (!isLoop) break;
    // Tracks 0, 1, 2 are followed by 2, 1, 0, so the track at the turn plays twice in a row.
    if (isPingPong) std::ranges::reverse(sequence);
    next = 0;
  }
  FinishSequence(channel, sequence.front(), id);
}

Routine CommonAnimationNew::PlayTrack(AnimationType channel, int index) {
  CommonAnimationBase* track = TrackAt(channel, index);
  if (track && track->delayTime != 0) co_yield Wait::RealSeconds(track->delayTime);

  track = TrackAt(channel, index);
  if (track) track->Init(object());
  // Even a track that is gone takes a frame, so that a loop of them cannot spin.
  keyframes::Walk walk =
      track ? keyframes::Walk(track->GetAnimationListCount(), track->GetSpeed(), track->foward)
            : keyframes::Walk::Empty();
  while (!walk.done()) {
    co_yield Wait::EndOfFrame();
    if (isPause) continue;
    const keyframes::Place place = walk.Step(Clock::DeltaTime());
    track = TrackAt(channel, index);
    if (track && track->currentGameObject && track->GetAnimationListCount() > 0) {
      track->PlayAnimation(place.interval, place.progress);
    }
  }
}

void CommonAnimationNew::FinishSequence(AnimationType channel, int firstTrack, int id) {
  // This sequence is still running here, so it must leave the list first or the count below would
  // include it.
  Forget(id);
  CommonAnimationBase* first = TrackAt(channel, firstTrack);
  if (isBackInit && first) first->Init(object());
  if (currentPlayingCount() > 0) return;
  isPause = false;
  // Set before the event, so that a play started by a handler can clear isStop again and keep it
  // cleared.
  isStop = true;
  lastEndAction();
  if (isDisappear && alive()) keyframes::Disappear(object(), disType);
}

void CommonAnimationNew::Forget(int id) {
  const auto own = std::ranges::find(playing_, id, &Playing::id);
  if (own == playing_.end()) return;
  own->routine.Stop();
  playing_.erase(own);
}
