#include "net/message_event_pool_manager.h"

#include <map>

#include "protocol/envelope.pb.h"

namespace {

using MessageEvent = MessageEventPoolManager::MessageEvent;

/// Holds an object's handlers, so that they end with it.
class MessageListener final : public Component {
 public:
  std::map<protocol::ProtoId, MessageEvent> handlers;
};

struct Registry {
  std::map<protocol::ProtoId, MessageEvent> commonMEs;
  std::map<protocol::ProtoId, Ref<MessageListener>> allProtoGos;
};

Ref<MessageListener> ListenerOf(const Ref<SceneObject>& object) {
  return object ? object->Get<MessageListener>() : nullptr;
}

}  // namespace

void MessageEventPoolManager::AddMessageListener(protocol::ProtoId id, MessageEvent handler) {
  Shared<Registry>().commonMEs[id] = std::move(handler);
}

void MessageEventPoolManager::AddMessageListener(const Ref<SceneObject>& object, protocol::ProtoId id,
                                                 MessageEvent handler) {
  const Ref<MessageListener> listener = object->GetOrAdd<MessageListener>();
  listener->handlers[id] = std::move(handler);
  Shared<Registry>().allProtoGos[id] = listener;
}

void MessageEventPoolManager::RemoveCommonListener(protocol::ProtoId id) {
  Shared<Registry>().commonMEs.erase(id);
}

void MessageEventPoolManager::RemoveTargetListener(const Ref<SceneObject>& object, protocol::ProtoId id) {
  if (const auto listener = ListenerOf(object)) listener->handlers.erase(id);
}

bool MessageEventPoolManager::RemoveAllListener(const Ref<SceneObject>& object) {
  const auto listener = ListenerOf(object);
  if (!listener) return false;
  listener->RemoveNow();
  return true;
}

bool MessageEventPoolManager::ExecuteTargetListener(const protocol::Msg_S2C& msg) {
  Registry& registry = Shared<Registry>();
  if (const MessageEvent& global = registry.commonMEs[msg.protoid()]) {
    global(msg);
  } else if (const Ref<MessageListener> owner = registry.allProtoGos[msg.protoid()];
             owner && owner->handlers[msg.protoid()]) {
    owner->handlers[msg.protoid()](msg);
  } else {
    return false;
  }
  return true;
}
