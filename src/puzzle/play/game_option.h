// The switch between the two pens: "select" fills a cell, and "lock" crosses it out.
#pragma once

#include "engine/prelude.h"

class GameOption : public Component {
 public:
  /// Wires the buttons, and selects the fill pen.
  void Init();
  /// No pen at all, so that a lesson can ask the player to pick one.
  void Normal();
  void Btn_OptionSelect();
  void Btn_OptionLock();
  /// Redraws both buttons.
  void SelectOption();

  /// These keep a button looking unselected, whatever the pen.
  bool isOnlySelect = false, isOnlyLock = false;
  bool isOptionSelect = false, isOptionLock = false;
  /// Each is an image, and so is its first child.
  Ref<SceneObject> btn_select, btn_lock;
  Color select_enable, select_disable, select_child1_enable, select_child1_disable;
  Color lock_enable, lock_disable, lock_child1_enable, lock_child1_disable;

  TEMPLATE_FIELDS(GameOption, Component, isOnlySelect, isOnlyLock, btn_select, btn_lock, select_enable,
                  select_disable, select_child1_enable, select_child1_disable, lock_enable, lock_disable,
                  lock_child1_enable, lock_child1_disable)
};
