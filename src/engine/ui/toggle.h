// A control that is on or off, and the group that keeps one of several on.
#pragma once

#include "engine/ui/selectable.h"

namespace engine {

class Toggle;

/// Its toggles lie below it in the tree and name it as their group.
class ToggleGroup : public Component {
 public:
  std::vector<Ref<Toggle>> toggles() const;

  bool allowSwitchOff = false;

  TEMPLATE_FIELDS(ToggleGroup, Component, allowSwitchOff)
};

class Toggle : public Selectable {
 public:
  Toggle();

  bool isOn() const { return isOn_; }
  /// Raises `onValueChanged` if that changes it; in a group, after the one that goes off has.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnSilently(bool on) { Set(on, false); }

  void OnPointerClick(const PointerEvent& event) override;

  Event<bool> onValueChanged;
  OptionalRef<ToggleGroup> group;
  /// Shown only while it is on, and only while it is off.
  OptionalRef<SceneObject> onView, offView;

 protected:
  void OnCreate() override { ShowState(); }

 private:
  void Set(bool on, bool notify);
  void ShowState() const;

  bool isOn_ = false;

  TEMPLATE_FIELDS(Toggle, Selectable, isOn_, group, onView, offView)
};

}  // namespace engine
