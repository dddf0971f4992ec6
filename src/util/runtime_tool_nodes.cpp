// The tools that reach for the open page and its nodes.

#include "framework/page_manager.h"
#include "ui/widgets/common_animation.h"
#include "util/runtime_tool.h"

void RuntimeTool::SetNodeIsRespondKeyBoard(bool isTrue) {
  if (const Ref<Node> node = NodeManager::GetLastNode()) node->isRespondDeviceKeyboard = isTrue;
}

void RuntimeTool::ShakeScreen(bool isLightScreen, bool isShake, bool isRed) {
  if (!isShake) return;
  const Ref<CommonAnimation> shake = PageManager::Instance()->CurrentPage()->object().Add<CommonAnimation>();
  shake->point = true;
  shake->pointTime = 0.1f;
  shake->pointList = {{4, 4, 0}, {-4, -4, 0}, {4, 4, 0}, {-4, -4, 0}, {0, 0, 0}};
  // Each shake adds a component of its own to the page, so it has to remove itself after the last
  // point; otherwise repeated shakes would pile up on the page. Set before Play starts it.
  shake->pointEndAction = Bind(shake, &Component::RemoveNow);
  shake->Play();
}
