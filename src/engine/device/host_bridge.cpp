/*
 * Carries calls from the game to the installed host, and the host's answers back to scene objects.
 * Calls run at once on the caller's thread; answers are posted to the main thread, where the scene
 * is searched only when the action runs.
 */
#include "engine/device/host_bridge.h"

#include "engine/main_thread.h"
#include "engine/scene/scene.h"
#include "engine/shared.h"

namespace engine {
namespace {

struct Installed {
  std::shared_ptr<Host> host;
};

/// The shown object of that name; children go before deeper descendants.
const SceneObject* FindShown(const SceneObject& parent, const std::string& name) {
  for (const auto& child : parent.ownedChildren()) {
    if (child->activeSelf() && child->name() == name) return child.get();
  }
  // A hidden child hides its whole subtree. The search finishes one child's subtree before the
  // next, so a deep match under the first child beats a direct child of the second.
  for (const auto& child : parent.ownedChildren()) {
    if (const SceneObject* found = child->activeSelf() ? FindShown(*child, name) : nullptr) return found;
  }
  return nullptr;
}

}  // namespace

void HostBridge::Install(std::shared_ptr<Host> host) { Shared<Installed>().host = std::move(host); }

bool HostBridge::HasClass(const std::string& className) {
  const std::shared_ptr<Host>& host = Shared<Installed>().host;
  return host && host->HasClass(className);
}

HostValue HostBridge::InvokeHost(const HostCall& call) {
  // A copy, not a reference, so the host outlives the call even if Install replaces it meanwhile.
  const std::shared_ptr<Host> host = Shared<Installed>().host;
  if (!host || call.className.empty()) throw HostError("there is no host object to ask for " + call.member);
  return host->Invoke(call);
}

void HostBridge::Answer(std::string objectName, std::string method, std::string text) {
  MainThread::Post(Unowned([=] {
    const SceneObject* object = FindShown(Scene::Current().root(), objectName);
    if (!object) return;
    // Handlers are gathered first and called after the loop, so one may add or remove components
    // without upsetting it.
    Event<const std::string&> handlers;
    for (const auto& component : object->ownedComponents()) {
      const auto* listener = dynamic_cast<const HostListener*>(component.get());
      if (listener && listener->handlers_.contains(method)) handlers += listener->handlers_.at(method);
    }
    handlers(text);
  }));
}

HostClass::HostClass(std::string name) : name_(std::move(name)) {
  if (!HostBridge::HasClass(name_)) throw HostError("the host has no class " + name_);
}

}  // namespace engine
