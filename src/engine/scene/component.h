// The base of all behaviour in the scene, and the notifications it hears.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/callback.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

/// Lists, inside a component class, the fields that templates set and copies keep. `Base` is its direct
/// base. A private field's trailing underscore is not part of its name in a template.
#define TEMPLATE_FIELDS(Class, Base, ...) BOOST_DESCRIBE_CLASS(Class, (Base), (__VA_ARGS__), (), ())
/// The same inside a plain struct that a component holds, by itself or in a vector.
#define TEMPLATE_STRUCT(Struct, ...) BOOST_DESCRIBE_CLASS(Struct, (), (__VA_ARGS__), (), ())

namespace engine {

struct Appearance;

class Component : public Tracked {
 public:
  /// Valid for as long as this component's memory is, but not yet in its constructor.
  SceneObject& object() const { return *object_; }
  LayoutRect& rect() const { return object_->rect(); }
  /// Another component of the same object.
  template <class T>
  Ref<T> Get() const {
    return object_->Get<T>();
  }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool activeAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInScene(); }

  /// Runs `routine` at once, up to its first wait. On a hidden host it does not start at all.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines() { ++routineEpoch_; }
  uint32_t routineEpoch() const { return routineEpoch_; }

  /// Destroys this component alone, at once, and leaves its object.
  void RemoveNow();

  /// Leaves the per-frame notifications out until `Wake`, for a component that has nothing to do in a frame
  /// until something else happens to it: the frames then pass it by without a look.
  void Rest();
  /// Hears its per-frame notifications again, in its place among the others, from the next pass on.
  void Wake();

  /// Says what this component adds to how its object is drawn and hit.
  virtual void Present(Appearance& appearance) const {}

  /// When `Update`, `LateUpdate` or `StepMotion` next has work of its own, which no input, posted action or
  /// other change in a frame brings on: a `Clock::RealTime`, 0 for the next frame, or infinity. Until the
  /// earliest of these, the app may sleep. By default, the next frame if the class has any of the three; one
  /// whose own calls the engine's empty one counts as not having it.
  ///
  /// The frames slept through do nothing, unless the class is a clock: one that declares
  /// `static constexpr bool kCountsSleptFrames = true`, since its `Update` counts every frame's time though
  /// it shows what it counted only in the frames that `FramesToChange` names, whose time is its `NextWork`.
  /// When the app wakes, the frames that it slept through are delivered to the clock before the frame that
  /// woke it: those before its next change at once to `CountQuietFrames`, and that of a change to `Update`,
  /// so that it counts them as it would have awake.
  virtual double NextWork() const;

  /// For a clock: in how many frames from this one it next shows a change, runs an action or ends, or
  /// `kNoChange`. By default, it shows one in every frame.
  static constexpr int64_t kNoChange = std::numeric_limits<int64_t>::max();
  virtual int64_t FramesToChange() const { return 1; }

  /// A new `T`, which the frames tell only of what its class overrides. A component made otherwise hears
  /// every per-frame notification.
  template <class T>
  static std::unique_ptr<T> Make() {
    std::unique_ptr<T> made = std::make_unique<T>();
    static_cast<Component&>(*made).heeds_ = Heeded<T>();
    return made;
  }

 protected:
  /// Once, when its object is first shown in the scene. Template fields are set by then.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  /// Once, before its first update and before it is first drawn.
  virtual void Start() {}
  virtual void Update() { lacks_ |= kUpdate; }
  /// After all updates, routines and scroll views.
  virtual void LateUpdate() { lacks_ |= kLateUpdate; }
  virtual void OnFocus(bool hasFocus) {}
  /// Also before `OnDestroy`.
  virtual void OnDisable() {}
  /// Only if it heard `OnCreate`. References into the dying tree are still alive.
  virtual void OnDestroy() {}
  /// Between the routines and the late updates; for scroll views.
  virtual void StepMotion() { lacks_ |= kStepMotion; }
  /// For a clock: counts `frames` frames, fewer than `FramesToChange`, as its `Update` would one by one.
  virtual void CountQuietFrames(int64_t frames) {
    for (int64_t frame = 0; frame < frames; ++frame) Update();
  }

  /// Assigns a field that shows on screen, and asks for a redraw if that changed it: one that may change
  /// where the pointer hits, unless the component decides nothing of that before the change or after it.
  template <class T>
  bool SetVisibly(T& field, const std::type_identity_t<T>& value) {
    if (field == value) return false;
    const bool decided = DecidesHits();
    field = value;
    if (object_) object_->MarkRedraw(decided || DecidesHits());
    return true;
  }
  /// Whether what it shows may decide where the pointer hits: a graphic that catches no pointer, as a
  /// label or a clock's hands, does not.
  virtual bool DecidesHits() const { return true; }

 private:
  friend class Scene;
  friend class SceneObject;

  /// The per-frame notifications, as bits of `lacks_` and `heeds_`; and, of `heeds_` alone, `NextWork` and
  /// the frames slept through.
  enum : uint8_t {
    kUpdate = 1,
    kLateUpdate = 2,
    kStepMotion = 4,
    kAll = 7,
    kNextWork = 8,
    kSleptFrames = 16
  };

  /// Which of the per-frame notifications and `NextWork` the class of `T` overrides. A class that leaves one
  /// as it is names the engine's own; one that hides it, as a protected override does from here, counts as
  /// overriding it. Whatever an override does, calling the empty one of its base included, it is delivered.
  template <class T>
  static constexpr uint8_t Heeded() {
    uint8_t heeds = 0;
    if (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; }) heeds |= kUpdate;
    if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
      heeds |= kLateUpdate;
    if (!requires { requires std::is_same_v<decltype(&T::StepMotion), void (Component::*)()>; })
      heeds |= kStepMotion;
    if (!requires { requires std::is_same_v<decltype(&T::NextWork), double (Component::*)() const>; })
      heeds |= kNextWork;
    if constexpr (requires { requires T::kCountsSleptFrames; }) heeds |= kSleptFrames;
    return heeds;
  }

  void Notify(void (Component::*notification)());
  void NotifyCreated();
  void NotifyDestroyed();
  /// Delivers whichever of created, enabled and disabled it has yet to hear.
  void CatchUp();

  SceneObject* object_ = nullptr;
  uint32_t routineEpoch_ = 0;
  bool enabled_ = true;
  /// The per-frame notifications whose empty default it has reached, known once each has been heard. It
  /// only tells whether the app may sleep: every one in `heeds_` is still delivered.
  uint8_t lacks_ = 0;
  /// What the frames deliver to it and ask of it.
  uint8_t heeds_ = kAll | kNextWork;
  // Where it is in its life, in bits: a board holds hundreds of components.
  bool created_ : 1 = false;
  bool heardEnable_ : 1 = false;
  bool started_ : 1 = false;
  bool destroyed_ : 1 = false;
  bool resting_ : 1 = false;
  bool listed_ : 1 = false;  ///< In the scene's list of those that the frames visit.
  uint64_t order_ = 0;       ///< Among all that were created.

  TEMPLATE_STRUCT(Component, enabled_)
};

}  // namespace engine
