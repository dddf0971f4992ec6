#include "net/message_processor.h"

#include "net/message_event_pool_manager.h"
#include "net/net_work_config_utils.h"
#include "net/socket_client.h"
#include "util/app_hooks.h"

namespace {

protocol::Msg_C2S Bodiless(protocol::ProtoId id) {
  protocol::Msg_C2S msg;
  msg.set_protoid(id);
  return msg;
}

}  // namespace

void MessageProcessor::SendHttpMessage(protocol::Msg_C2S msg, bool isPrevent, float delayLoadingTime) {
  Request request(std::move(msg));
  if (isPrevent) request.WithSpinner(delayLoadingTime);
  request.Send();
}

void MessageProcessor::SendHttpMessage(protocol::ProtoId id, bool isPrevent, float delayLoadingTime) {
  SendHttpMessage(Bodiless(id), isPrevent, delayLoadingTime);
}

void MessageProcessor::SendMessage(protocol::Msg_C2S msg, bool isPrevent, float delayLoadingTime) {
  if (SocketClient::GetSocketClient()) {
    SocketClient::Instance().AddSendMessageQueue(std::move(msg), isPrevent, delayLoadingTime);
  } else if (!AppHooks::Current().currentToken().empty()) {
    // The login never learnt the socket's address. This message is lost, but a payment's next poll is not.
    NetWorkConfigUtils::GetSocketUrl();
  }
}

void MessageProcessor::SendMessage(protocol::ProtoId id, bool isPrevent, float delayLoadingTime) {
  SendMessage(Bodiless(id), isPrevent, delayLoadingTime);
}

void MessageProcessor::AnalysisMessage(const protocol::Msg_S2C& msg) {
  const std::string name = protocol::NameOf(msg.protoid());
  if (!protocol::IsComplete(msg)) return engine::LogError(name + " lacks what its body requires");
  // The last good values stay.
  if (const auto wrong = protocol::OutOfRange(msg))
    return engine::LogError(name + " is malformed: " + *wrong);
  bool isHeard = true;
  engine::Guarded(name, [&] { isHeard = MessageEventPoolManager::ExecuteTargetListener(msg); });
  if (!isHeard) engine::LogWarning(name + " came unasked, or too late, and is dropped");
}
