// The TCP connection to the game server: the heartbeat, a few requests, and the server's pushes.
#pragma once

#include "engine/prelude.h"
#include "net/request.h"
#include "net/socket_link.h"

class SocketClient final : public Component {
 public:
  /// The first call creates it.
  static SocketClient& Instance();
  /// Whether it exists.
  static bool GetSocketClient();

  /// Replaces the connection in use, and waits at most five seconds for the new one. Unless `isReconnect`,
  /// whatever was queued is forgotten.
  bool Init(const std::string& host, int port, bool isReconnect = false);
  /// Queues the envelope with the player's token and the version, behind the spinner if `isPrevent`, and,
  /// while the device is online, lets a link whose last attempt to connect failed try again.
  void AddSendMessageQueue(protocol::Msg_C2S msg, bool isPrevent = false,
                           float delayLoadingTime = Request::kSpinnerDelay);
  /// Starts the heartbeat afresh.
  void CreateHeart();
  void ActivationThread() { link_.Wake(); }
  void CloseSocket() { link_.Close(); }
  void ConnectLose(bool isReconnect);
  void DestroySocket() { object().DestroyNow(); }

  const SocketLink& link() const { return link_; }

 protected:
  /// Without the focus nothing is read or written.
  void OnFocus(bool hasFocus) override;
  void OnDestroy() override { CloseSocket(); }

 private:
  Routine AnalysisMessage();
  Routine AddHeartPackage();

  SocketLink link_;
  RoutineHandle dispatch_, heart_;
};
