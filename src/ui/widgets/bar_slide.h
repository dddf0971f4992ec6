// The underline of a tab bar, which slides to the tab that is clicked. It is a sibling of the tabs.
//
//   <BarSlide slider="underline" horizontal="true" targetItems="tabAll; tabFriends"/>
#pragma once

#include "framework/hot_fix_base.h"

class BarSlide : public HotFixBaseInheritMono {
 public:
  /// Only the items that it has at its start are bound to it.
  void AddTargetItem(const Ref<SceneObject>& target);
  void SetTargetItemList(const std::vector<Ref<SceneObject>>& targetList);
  /// Without a tab, the underline is hidden.
  void PlaySlide(const Ref<SceneObject>& go);
  /// Slides to the tab that is on, once the tabs are laid out.
  Routine DefaultPos();

  Ref<SceneObject> slider;
  bool horizontal = false;
  bool vertical = false;
  bool isSetDefaultPos = true;
  float slideTime = 0.3f;
  std::vector<Ref<SceneObject>> targetItems;

 protected:
  void Start() override;

  TEMPLATE_FIELDS(BarSlide, HotFixBaseInheritMono, slider, horizontal, vertical, isSetDefaultPos, slideTime,
                  targetItems)
};
