/*
 * Carries a screen through wiring, opening and closing, and moves the node below in step with it.
 * A close with an exit animation marks the node as closing, shields it and leaves its destruction
 * to the end of the animation; other closes go straight to `CloseNode`. The closing flag turns
 * away further calls to `Close`, and `pushedAside_` remembers which node has to step back.
 */
#include "framework/node.h"

#include <nlohmann/json.hpp>

#include "framework/bundle_manager.h"
#include "framework/node_manager.h"
#include "framework/red_manager.h"
#include "util/format.h"
#include "util/log_utils.h"
#include "util/runtime_tool.h"

REGISTER_COMPONENT(Node);
REGISTER_COMPONENT(TestNode);

namespace {

/// A screen on its way out takes no more taps, and lets none through to the one below.
void Shield(SceneObject& screen) {
  const Ref<SceneObject> shield = SceneObject::Create("shield", screen);
  shield->rect().Fill();
  shield->Add<Image>()->SetColor(Color::Clear());
}

}  // namespace

void Node::Init() {
  RedManager::Instance().GetRedAll();
  UIAdapt();
  if (isClickMaskClose && maskLayer)
    PointerListener::Get(maskLayer)->onClick += Bind(this, &Node::Close, true);
  if (btnClose) PointerListener::Get(btnClose)->onClick += Bind(this, &Node::Close, true);
  object().SetActive(false);
  LogUtils::Log(object().name() + "：Init");
}

void Node::Open() {
  if (isRecordTrack) RuntimeTool::RecordTrack(object().name());
  object().SetActive(true);
  LogUtils::Log(object().name() + "：Open");
}

void Node::Close(bool isActiveClose) {
  if (!alive() || isClosing_) return;
  if (!isActiveClose || !animationMian || animationMian->exitAnimationType == NodeSwitchAnimationType::None) {
    return CloseNode();
  }
  BeginClosing();
  Shield(object());
  const bool playing = PlayAnimation(false, Bind(this, &Node::CloseNode));
  // The callback destroys the node, and may already have run by now, so the name is read only if
  // the node is still alive.
  if (alive()) LogUtils::Log(object().name() + "：ClosecloseSuccess：" + BoolText(playing));
}

void Node::BeginClosing() {
  isClosing_ = true;
  NodeManager::Forget(*this);
}

void Node::CloseNode() {
  BeginClosing();
  // After an animated close this does nothing, because `PlayAnimation` has already sent the node
  // below back and cleared `pushedAside_`. It matters when the node closes at once.
  PlayLastButOneNodeAnim(false);
  // The action is taken out before it runs, so that it cannot run twice. The guard keeps an
  // exception from it from skipping the destruction.
  engine::Guarded(object().name(), std::exchange(closeAction, nullptr));
  object().DestroyNow();
}

bool Node::PlayAnimation(bool isEnter, Action callback) {
  isEntering_ = isEnter;
  const Action finish = Bind(this, [this, isEnter, callback = std::move(callback)] {
    // Cleared before the callback, which therefore no longer sees the node as entering.
    isEntering_ = false;
    callback();
    isEnter ? EnterAnimationEndAction() : ExitAnimationEndAction();
  });
  // Without an animation the callback runs before this returns, and the node below is not moved.
  if (!animationMian) {
    finish();
    return true;
  }
  PlayLastButOneNodeAnim(isEnter);
  return isEnter ? animationMian->PlayEnterAnimation(finish) : animationMian->PlayExitAnimation(finish);
}

void Node::PlayLastButOneNodeAnim(bool isOpen) {
  // The one to step back is the one that stepped aside, whatever has opened or closed in between.
  Ref<Node> below = std::exchange(pushedAside_, nullptr);
  // Only an opening looks for a node. If A stepped aside for B, closing B brings back A; if none
  // did, closing moves nothing.
  if (isOpen && !below) below = NodeManager::GetLastButOneNode();
  if (below && below->object().name() == "MenuNode") below = NodeManager::GetNode("MainNode");
  // A node that is itself entering or closing is left alone, and is not remembered on opening, so
  // it will not be told to step back later.
  if (!below || below.get() == this || !below->animationMian || below->isSwitching()) return;
  if (isOpen) pushedAside_ = below;
  below->animationMian->PlayAnimMoveHalf(isOpen, animationMian, below->animationMian);
}

SpritePtr Node::GetSpriteByDefaultAB(const std::string& spriteName) const {
  return BundleManager::Instance().GetSprite(spriteName, spriteAB_);
}

Json Node::GetJsonData(const std::string& jsonName) const {
  // With the directory "Shop" and the node path "ShopNode" the data is sought under
  // "Shop/ShopNode", and a prefab "Item" under "Shop/ShopNode/Prefab/Item".
  return BundleManager::Instance().GetCommonJsonData(jsonName, DirectoryPath + "/" + NodePath);
}

Ref<SceneObject> Node::GetPrefab(const std::string& name) const {
  return BundleManager::Instance().GetGameObjectByUI(DirectoryPath + "/" + NodePath + "/Prefab/" + name);
}
