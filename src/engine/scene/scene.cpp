/*
 * Drives the components through each frame and frees what was destroyed. Update starts the new
 * ones, then runs updates, due routines, motion and late updates; EndFrame runs the last routines
 * and carries out deferred destruction. The component lists hold plain pointers, so the dead wait
 * in `graveyard_` until FreeTheDead has taken them off the lists.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {

Scene* current = nullptr;

}  // namespace

Scene& Scene::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

Scene::Scene() {
  current = this;
  root_.isSceneRoot_ = root_.activeInScene_ = true;
  // Puts the origin of the root's local space at its lower left corner instead of its centre.
  root_.rect().SetPivot({0, 0});
}

Scene::~Scene() { current = nullptr; }

void Scene::Update() {
  TidyTicking();
  RunStarts();
  NotifyRunning(&Component::Update, Component::kUpdate);
  routines_.ResumeDue();
  NotifyRunning(&Component::StepMotion, Component::kStepMotion);
  NotifyRunning(&Component::LateUpdate, Component::kLateUpdate);
}

double Scene::NextWork() const {
  if (!awaitingStart_.empty() || !doomedObjects_.empty()) return 0;
  double next = routines_.NextWork();
  for (const Component* component : ticking_) {
    if (next <= 0) break;
    if (component->heardEnable_ && component->started_ && !component->resting_)
      next = std::min(next, component->NextWork());
  }
  return next;
}

std::vector<Ref<Component>> Scene::RunningClocks() const {
  std::vector<Ref<Component>> clocks;
  for (Component* component : ticking_) {
    if ((component->heeds_ & Component::kSleptFrames) && component->heardEnable_ && component->started_ &&
        !component->resting_ && component->NextWork() < INFINITY)
      clocks.emplace_back(component);
  }
  return clocks;
}

bool Scene::StillRunning(const Ref<Component>& clock) {
  return clock && clock->heardEnable_ && !clock->resting_;
}

void Scene::UpdateClocks(const std::vector<Ref<Component>>& clocks) {
  for (const Ref<Component>& clock : clocks) {
    // Asked again for each clock, since the update of an earlier one may have disabled or
    // destroyed it.
    if (StillRunning(clock)) clock->Notify(&Component::Update);
  }
}

int64_t Scene::QuietFrames(const std::vector<Ref<Component>>& clocks) {
  int64_t quiet = Component::kNoChange;
  for (const Ref<Component>& clock : clocks) {
    // A clock that changes in 5 frames leaves 4 quiet ones. Anything below 1 counts as 1, so the
    // result is never negative.
    if (StillRunning(clock)) quiet = std::min(quiet, std::max<int64_t>(clock->FramesToChange(), 1) - 1);
  }
  return quiet;
}

void Scene::CountQuietFrames(const std::vector<Ref<Component>>& clocks, int64_t frames) {
  for (const Ref<Component>& clock : clocks) {
    if (StillRunning(clock)) Guarded(clock->object().path(), [&] { clock->CountQuietFrames(frames); });
  }
}

void Scene::TidyTicking() {
  if (!std::exchange(tickingChanged_, false)) return;
  std::erase_if(ticking_, [](Component* component) {
    if (!component->resting_) return false;
    component->listed_ = false;
    return true;
  });
  // Restores the order of creation, which the notifications follow.
  std::ranges::sort(ticking_, {}, &Component::order_);
}

void Scene::RunStarts() {
  // A Start may enable further components. They land in the fresh list and are started in this
  // same call.
  while (!awaitingStart_.empty()) {
    for (const Ref<Component>& component : std::exchange(awaitingStart_, {})) {
      if (!component || !component->heardEnable_ || component->started_) continue;
      // Set before the call, so that a component listed twice, or reached again from its own
      // Start, starts once.
      component->started_ = true;
      component->Notify(&Component::Start);
    }
  }
}

void Scene::NotifyRunning(void (Component::*notification)(), uint8_t which) {
  // Components enlisted by a handler lie beyond the count and wait for the next pass. The state is
  // read just before each call, so one that an earlier handler disabled is passed over.
  for (size_t i = 0, count = ticking_.size(); i < count; ++i) {
    Component& component = *ticking_[i];
    if (component.heardEnable_ && component.started_ && !component.resting_ && (component.heeds_ & which))
      component.Notify(notification);
  }
}

void Scene::NotifyFocus(bool hasFocus) {
  for (size_t i = 0, count = components_.size(); i < count; ++i) {
    Component& component = *components_[i];
    if (component.heardEnable_) Guarded("a focus handler", [&] { component.OnFocus(hasFocus); });
  }
}

void Scene::EndFrame() {
  routines_.ResumeAtEndOfFrame();
  // Destruction may doom more objects, so this repeats until none are left. A reference is empty
  // if its object has already gone.
  while (!doomedObjects_.empty()) {
    for (const Ref<SceneObject>& object : std::exchange(doomedObjects_, {})) {
      if (object) object->DestroyNow();
    }
  }
  FreeTheDead();
  TidyTicking();
}

void Scene::Clear() {
  while (root_.childCount() > 0) root_.DestroyChildrenNow();
  FreeTheDead();
}

void Scene::FreeTheDead() {
  // Comes before the early return because routines end even in frames in which no object dies.
  routines_.Sweep();
  if (graveyard_.empty()) return;
  const auto dead = [](const Component* component) { return !component->alive(); };
  // The lists are purged while the dead still exist, as the test reads the component itself.
  std::erase_if(components_, dead);
  std::erase_if(ticking_, dead);
  // The graveyard is already a fresh list while the destructors run, so they cannot disturb the
  // one being freed.
  std::exchange(graveyard_, {}).clear();
}

}  // namespace engine
