/*
 * Carries a component through its life and in and out of the scene's per-frame list. Changes of
 * state end in `CatchUp`, which compares what the component has heard with what now holds and
 * delivers the difference. Exceptions from those notifications are logged with the object's path
 * and go no further.
 */
#include "engine/scene/component.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/scene/scene.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (!SetVisibly(enabled_, enabled)) return;
  if (!enabled) StopAllRoutines();
  object_->MarkLayoutDirty();
  CatchUp();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_->activeInScene()) return {};
  return Scene::Current().routines().Start(*this, std::move(routine));
}

// The graveyard takes ownership before the erase, so `this` outlives the notifications below.
void Component::RemoveNow() {
  auto& siblings = object_->components_;
  const auto place = std::ranges::find(siblings, this, &std::unique_ptr<Component>::get);
  if (destroyed_ || place == siblings.end()) return;
  Scene::Current().graveyard_.push_back(std::move(*place));
  siblings.erase(place);
  SetEnabled(false);
  NotifyDestroyed();
  Expire();
}

void Component::Rest() {
  if (resting_) return;
  resting_ = true;
  if (listed_) Scene::Current().tickingChanged_ = true;
}

void Component::Wake() {
  if (!resting_) return;
  resting_ = false;
  // One still listed since `Rest` needs no second entry.
  if (listed_ || !created_ || heeds_ == 0) return;
  Scene& scene = Scene::Current();
  scene.ticking_.push_back(this);
  listed_ = scene.tickingChanged_ = true;
}

// What it is not told of, it lacks.
double Component::NextWork() const {
  // With `heeds_` 9, update and `NextWork`, the missing bits give 6: the answer is 0 until the
  // empty `Update` sets bit 1, then infinity.
  if (!(heeds_ & kSleptFrames)) return ((lacks_ | ~heeds_) & kAll) == kAll ? INFINITY : 0;
  const int64_t frames = FramesToChange();
  return frames == kNoChange ? INFINITY : Clock::FrameDue(frames);
}

void Component::Notify(void (Component::*notification)()) {
  try {
    (this->*notification)();
  } catch (...) {
    LogCurrentException(object_->path());
  }
}

void Component::NotifyCreated() {
  if (created_ || destroyed_ || !object_->activeInScene()) return;
  created_ = true;
  Scene::Current().Enlist(*this);
  Notify(&Component::OnCreate);
}

void Component::NotifyDestroyed() {
  if (destroyed_) return;
  // Set first, so that `CatchUp` finds it inactive: it delivers a due `OnDisable` and no late
  // `OnCreate`.
  destroyed_ = true;
  CatchUp();
  if (created_) Notify(&Component::OnDestroy);
}

void Component::CatchUp() {
  NotifyCreated();
  if (heardEnable_ == activeAndEnabled()) return;
  // Flipped before the call, so that a nested `CatchUp` does not deliver the same change twice.
  heardEnable_ = !heardEnable_;
  if (heardEnable_ && !started_) Scene::Current().awaitingStart_.emplace_back(this);
  Notify(heardEnable_ ? &Component::OnEnable : &Component::OnDisable);
}

}  // namespace engine
