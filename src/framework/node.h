// The base of every screen and panel. `NodeManager` builds one from the template that bears its name.
#pragma once

#include <string>

#include "framework/hot_fix_base.h"
#include "ui/widgets/pointer_listener.h"
#include "ui/widgets/switch_animation.h"
#include "util/json_extension.h"

namespace protocol {
class CommonResult_S2C;
class Msg_C2S;
class Msg_S2C;
enum ProtoId : int;
}  // namespace protocol

namespace ThirdParty::REVOviduruvo::Manager::PageManager {

class Node : public HotFixBaseInheritMono {
 public:
  virtual void UIAdapt() {}
  /// Once, for wiring. An override calls this first; the node is hidden afterwards.
  virtual void Init();
  /// On every opening. An override calls this, which shows the node, and then refreshes it.
  virtual void Open();
  /// Destroys the node: after its exit animation, or at once unless `isActiveClose`.
  virtual void Close(bool isActiveClose = true);
  /// A generic reply, while this is the current node; and any reply that it listens for.
  virtual void CommonSuccessResult(const protocol::Msg_S2C& msg) {}
  virtual void CommonFailedResult(const protocol::CommonResult_S2C& msg) {}
  virtual void EnterAnimationEndAction() {}
  virtual void ExitAnimationEndAction() {}
  /// On the main screen the back key asks to quit.
  virtual bool IsMainScreen() const { return false; }
  /// The back key, when this is the newest node that answers it. A node that cannot simply go says how it
  /// is left.
  virtual void OnDeviceBack() { Close(); }

  /// From now on every message with this id comes to `CommonSuccessResult`.
  void AddListenerS2C(protocol::ProtoId protoId);
  void RemoveListenerS2C(protocol::ProtoId protoId);
  void RequestSuccess(const protocol::Msg_S2C& msg);
  /// Over the HTTP gate, without the spinner.
  void SendC2SMsgRequest(const protocol::Msg_C2S& msg);

  bool PlayAnimation(bool isEnter, Action callback = nullptr);
  /// Makes the node below step aside, or step back.
  void PlayLastButOneNodeAnim(bool isOpen);
  /// Runs `closeAction` and destroys the node now.
  void CloseNode();
  bool isClosing() const { return isClosing_; }
  bool isSwitching() const { return isEntering_ || isClosing_; }

  void SetSpriteAB(BundlePtr bundle) { spriteAB_ = std::move(bundle); }
  const BundlePtr& GetSpriteAB() const { return spriteAB_; }
  /// One of the node's own sprites.
  SpritePtr GetSpriteByDefaultAB(const std::string& spriteName) const;
  Json GetJsonData(const std::string& jsonName) const;
  Ref<SceneObject> GetPrefab(const std::string& name) const;

  OptionalRef<SceneObject> main;
  OptionalRef<UISwitchAnimation> animationMian;
  OptionalRef<SceneObject> btnClose;
  OptionalRef<SceneObject> maskLayer;
  bool isClickMaskClose = false;
  bool isRespondDeviceKeyboard = true;
  bool isRecordTrack = true;
  bool IsCloseLastNodeAtEnter = false;

  std::string NodePath, DirectoryPath;
  /// Not run when the node goes with its page.
  Action closeAction;

 protected:
  void OnDestroy() override { spriteAB_.reset(); }

 private:
  void BeginClosing();

  BundlePtr spriteAB_;
  Ref<Node> pushedAside_;
  bool isEntering_ = false;
  bool isClosing_ = false;

  TEMPLATE_FIELDS(Node, HotFixBaseInheritMono, main, animationMian, btnClose, maskLayer, isClickMaskClose,
                  isRespondDeviceKeyboard, isRecordTrack, IsCloseLastNodeAtEnter)
};

}  // namespace ThirdParty::REVOviduruvo::Manager::PageManager

using ThirdParty::REVOviduruvo::Manager::PageManager::Node;

/// A node that adds nothing.
class TestNode : public Node {
  TEMPLATE_FIELDS(TestNode, Node)
};
