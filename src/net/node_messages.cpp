// The operations of Node that speak to the server.

#include "framework/node.h"
#include "net/message_event_pool_manager.h"
#include "net/message_processor.h"
#include "protocol/envelope.pb.h"

// The listener is filed under the node's object and the id, the same pair that RemoveListenerS2C
// passes, so a removal has to come from the same object with the same id.
void Node::AddListenerS2C(protocol::ProtoId protoId) {
  MessageEventPoolManager::AddMessageListener(object(), protoId, Bind(this, &Node::RequestSuccess));
}

void Node::RemoveListenerS2C(protocol::ProtoId protoId) {
  MessageEventPoolManager::RemoveTargetListener(object(), protoId);
}

void Node::RequestSuccess(const protocol::Msg_S2C& msg) { CommonSuccessResult(msg); }

void Node::SendC2SMsgRequest(const protocol::Msg_C2S& msg) { MessageProcessor::SendHttpMessage(msg); }
