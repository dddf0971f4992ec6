/*
 * Joins the socket link, which works on its own threads, to the engine through two routines: one
 * hands received envelopes to MessageProcessor, the other sends a heartbeat at a fixed interval.
 * Outgoing envelopes get the token and the version before they enter the link's queue.
 */
#include "net/socket_client.h"

#include "engine/engine.h"
#include "framework/loading_pnl.h"
#include "net/message_processor.h"
#include "util/app_hooks.h"
#include "util/log_utils.h"
#include "util/misc_utils.h"

namespace {

constexpr double kHeartbeatSeconds = 10;

}  // namespace

SocketClient& SocketClient::Instance() {
  Ref<SocketClient>& instance = Shared<Ref<SocketClient>>();
  if (!instance) instance = SceneObject::Create("SocketClient")->Add<SocketClient>();
  return *instance;
}

bool SocketClient::GetSocketClient() { return static_cast<bool>(Shared<Ref<SocketClient>>()); }

bool SocketClient::Init(const std::string& host, int port, bool isReconnect) {
  if (host.empty()) return false;
  // Closed before the queues are cleared, so that the old connection cannot put another envelope
  // into the emptied inbox. On a reconnect the queues stay, and unsent frames go out over the new
  // connection.
  CloseSocket();
  if (!isReconnect) link_.Clear();
  link_.SetPaused(!engine::Engine::Current().hasFocus());

  // Both run even if this attempt fails: the next heartbeat is what tries again.
  if (!dispatch_.running()) dispatch_ = StartRoutine(AnalysisMessage());
  CreateHeart();
  return link_.Open(host, port);
}

void SocketClient::AddSendMessageQueue(protocol::Msg_C2S msg, bool isPrevent, float delayLoadingTime) {
  if (isPrevent) LoadingPnl::OpenLoadingPnl("", delayLoadingTime);
  msg.set_token(AppHooks::Current().currentToken());
  msg.set_version(MiscUtils::GetVersionName());
  link_.Enqueue(msg);
  if (MiscUtils::IsNetworkConnecting()) link_.Wake();
}

void SocketClient::CreateHeart() {
  // Without this stop, a second routine would double the heartbeats. The next one comes a full ten
  // seconds after the restart.
  heart_.Stop();
  heart_ = StartRoutine(AddHeartPackage());
}

void SocketClient::ConnectLose(bool isReconnect) {
  if (!isReconnect) CloseSocket();
}

void SocketClient::OnFocus(bool hasFocus) {
  link_.SetPaused(!hasFocus);
  if (!hasFocus) return;
  ActivationThread();
  CreateHeart();
}

Routine SocketClient::AnalysisMessage() {
  // One a frame, so that a burst of pushes never stalls the game.
  for (;;) {
    co_yield Wait::EndOfFrame();
    const std::optional<protocol::Msg_S2C> msg = link_.TakeReceived();
    if (!msg) {
      // Sleeps while the inbox is empty, then starts over, so even the first envelope of a burst
      // waits for the end of a frame.
      co_yield Wait::UntilWoken([this] { return link_.AnyReceived(); });
      continue;
    }
    LogUtils::Log("收到消息：" + protocol::NameOf(msg->protoid()));
    LoadingPnl::CloseLoading();
    MessageProcessor::AnalysisMessage(*msg);
  }
}

Routine SocketClient::AddHeartPackage() {
  for (;;) {
    co_yield Wait::RealSeconds(kHeartbeatSeconds);
    MessageProcessor::SendMessage(protocol::SYSTEM_HEART_C2S);
  }
}
