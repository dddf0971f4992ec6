// Makes a panel inside a screen a popup: showing its object opens it, and it closes by its buttons, its
// mask and the back key. Closing hides it, so that it can be shown again.
#pragma once

#include "ui/widgets/pointer_listener.h"
#include "ui/widgets/switch_animation.h"

namespace ThirdParty::REVOviduruvo::Manager::PageManager {
class Node;
}

class SecondaryWindow : public Component {
 public:
  /// While a choice or an alert shows, closes that instead.
  void Close();
  bool isClosing() const { return isClosing_; }

  OptionalRef<ThirdParty::REVOviduruvo::Manager::PageManager::Node> baseNode;
  OptionalRef<SceneObject> btnClose, btnMaskClose;
  /// Closes too, after the screen's own handler.
  OptionalRef<SceneObject> btnConfirmClose;
  /// The popup that this one opens over.
  OptionalRef<SecondaryWindow> lastWindow;
  OptionalRef<UISwitchAnimation> switchAnimation;
  bool isRespondDeviceKeyboard = true;
  /// Runs once it has hidden itself.
  Action closeAction;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
  double NextWork() const override { return INFINITY; }  // It answers the back key only.
  void OnDisable() override;

 private:
  void PlayLastAnim(bool isOpen);
  void GetTouchEscape();
  void Hide();

  bool isClosing_ = false;
  bool isCovering_ = false;

  TEMPLATE_FIELDS(SecondaryWindow, Component, baseNode, btnClose, btnMaskClose, btnConfirmClose, lastWindow,
                  switchAnimation, isRespondDeviceKeyboard)
};
