// A toggle that shows its page while it is on, and the group of such tabs. Add to `onValueChanged` with +=.
//
//   <TabGroup name="tabs">
//     <Tab name="tabAll" group="tabs" isOn="true" targetPage="pageAll" onView="mark">...</Tab>
//   </TabGroup>
#pragma once

#include "engine/prelude.h"

class Tab : public Toggle {
 public:
  /// Shows its state, and makes it the tab that its group remembers.
  void RefreshActive();
  void OnPointerClick(const PointerEvent& event) override;

  OptionalRef<SceneObject> targetPage;
  /// `onView` takes the place of `targetGraphic`, where otherwise it lies over it.
  bool isChangeActive = false;
  OptionalRef<SceneObject> targetGraphic;

 protected:
  void Start() override;

 private:
  void ShowPage();

  TEMPLATE_FIELDS(Tab, Toggle, targetPage, isChangeActive, targetGraphic)
};

class TabGroup : public ToggleGroup {
 public:
  /// The tab that was clicked last, and its page.
  Ref<Tab> currentSelectTab;
  OptionalRef<SceneObject> currentActivityPage;

  TEMPLATE_FIELDS(TabGroup, ToggleGroup, currentActivityPage)
};
