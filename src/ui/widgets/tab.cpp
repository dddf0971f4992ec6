/*
 * Shows a tab's page while the tab is on. A click also records tab and page in the group, which a
 * mere change of value does not.
 */
#include "ui/widgets/tab.h"

REGISTER_COMPONENT(Tab);
REGISTER_COMPONENT(TabGroup);

void Tab::RefreshActive() {
  ShowPage();
  const Ref<TabGroup> tabs = group.As<TabGroup>();
  if (!tabs) return;
  tabs->currentSelectTab = this;
  const Ref<SceneObject> before = std::exchange(tabs->currentActivityPage, targetPage);
  // Tabs may share a page, which must then stay visible.
  if (before && before != targetPage && isOn()) before->SetActive(false);
}

void Tab::OnPointerClick(const PointerEvent& event) {
  Toggle::OnPointerClick(event);
  RefreshActive();
}

void Tab::Start() {
  ShowPage();
  onValueChanged += Bind(this, &Tab::ShowPage);
}

void Tab::ShowPage() {
  if (targetPage) targetPage->SetActive(isOn());
  if (isChangeActive && targetGraphic) targetGraphic->SetActive(!isOn());
}
