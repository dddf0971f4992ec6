/*
 * Lets managed methods replace native ones: Forward runs the managed method, and when it returns
 * false the adaptor calls its base class.
 */
#include "app/hot_fix/adaptors.h"

#include "engine/script/script_domain.h"

REGISTER_COMPONENT(ComponentAdapter);
REGISTER_COMPONENT(NodeAdapter);
REGISTER_COMPONENT(PageAdapter);

void ScriptBinding::Instantiate(const std::string& typeName, Component& self) {
  if (instance_ || !HotFixDomain()) return;
  instance_ = HotFixDomain()->Call("CreateComponent", {typeName, Ref(&self)}).As<engine::ScriptObjectPtr>();
}

bool ScriptBinding::Forward(const std::string& methodName, const HotFixArguments& arguments) {
  if (!instance_) return false;
  const auto [entry, isNew] = available_.try_emplace(methodName);
  // Asked once for each name, then remembered.
  if (isNew)
    entry->second =
        CallHotFix(instance_->domain(), "HasMethod", {instance_, methodName, arguments.size()}).isTrue();
  // The entry stays false while the method runs. A managed Open that calls the native Open
  // therefore reaches Node::Open instead of calling itself without end.
  if (!std::exchange(entry->second, false)) return false;
  CallHotFix(instance_->domain(), "Invoke", {instance_, methodName, arguments});
  entry->second = true;
  return true;
}

void NodeAdapter::Init() {
  if (!Forward("Init")) Node::Init();
}

void NodeAdapter::Open() {
  if (!Forward("Open")) Node::Open();
}

void NodeAdapter::Close(bool isActiveClose) {
  if (!Forward("Close", {isActiveClose})) Node::Close(isActiveClose);
}

void PageAdapter::Init() {
  if (!Forward("Init")) Page::Init();
}

void PageAdapter::Open() {
  if (!Forward("Open")) Page::Open();
}

void PageAdapter::Close() {
  if (!Forward("Close")) Page::Close();
}
