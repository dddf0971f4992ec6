// Owns every scene object and component, and delivers the per-frame notifications.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine_scheduler.h"

namespace engine {

class Scene {
 public:
  static Scene& Current();

  Scene();
  ~Scene();

  /// The unnamed object above all others. It covers the logical screen.
  SceneObject& root() { return root_; }
  RoutineScheduler& routines() { return routines_; }

  /// Whatever changes how the scene looks or where the pointer hits it asks for one; a change that moves
  /// nothing that the pointer can hit says so.
  void RequestRedraw(bool hits = true) {
    redraw_ = true;
    hitChanges_ += hits;
  }
  /// Whether anything visible changed since the last call.
  bool TakeRedraw() { return std::exchange(redraw_, false); }
  bool redrawRequested() const { return redraw_; }
  /// Counts the requests for a redraw that may change where the pointer hits: while it stays, the scene is
  /// hit as it was.
  uint64_t hitChanges() const { return hitChanges_; }

  /// When the scene next has work that no input or posted action brings on (see `Component::NextWork`).
  double NextWork() const;

  /// Starts, updates, routines, scroll views and late updates.
  void Update();
  /// The clocks that count the frames to come, and so those that the app sleeps through (see
  /// `Component::NextWork`).
  std::vector<Ref<Component>> RunningClocks() const;
  /// Delivers a frame that the app slept through to their updates.
  static void UpdateClocks(const std::vector<Ref<Component>>& clocks);
  /// How many of the frames to come show no change of any of them.
  static int64_t QuietFrames(const std::vector<Ref<Component>>& clocks);
  /// Delivers that many frames, or fewer, that the app slept through, to each in one step.
  static void CountQuietFrames(const std::vector<Ref<Component>>& clocks, int64_t frames);
  /// Starts whatever has been enabled and has not started yet.
  void RunStarts();
  /// End-of-frame routines and deferred destruction; then frees what was destroyed.
  void EndFrame();
  void NotifyFocus(bool hasFocus);
  /// Destroys everything, with the usual notifications.
  void Clear();

 private:
  friend class Component;
  friend class SceneObject;

  void Enlist(Component& component) {
    component.order_ = nextOrder_++;
    components_.push_back(&component);
    if (component.heeds_ == 0 || component.resting_) return;
    ticking_.push_back(&component);
    component.listed_ = true;
  }
  /// Whether a clock that was running when the app fell asleep still is.
  static bool StillRunning(const Ref<Component>& clock);
  /// Drops from `ticking_` those that rest, and puts those that woke in their places.
  void TidyTicking();
  void NotifyRunning(void (Component::*notification)(), uint8_t which);
  void FreeTheDead();

  SceneObject root_{""};
  RoutineScheduler routines_;
  std::vector<Component*> components_;  ///< All that were created, oldest first, until they are freed.
  /// Those of them whose class has per-frame work or says when it has: most have neither, and a board has
  /// thousands.
  std::vector<Component*> ticking_;
  bool tickingChanged_ = false;
  uint64_t nextOrder_ = 0;
  std::vector<Ref<Component>> awaitingStart_;
  std::vector<Ref<SceneObject>> doomedObjects_;
  std::vector<std::unique_ptr<Tracked>> graveyard_;
  bool redraw_ = true;
  uint64_t hitChanges_ = 0;
};

}  // namespace engine
