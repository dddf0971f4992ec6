// The ways out to the game server, and the one way in for whatever it sends.
#pragma once

#include <map>
#include <string>

#include "net/request.h"

/// What the standing handlers pass on. A screen subscribes in its `Init`, with `Bind`; `app/` connects the
/// account.
struct ServerNews {
  /// The server has noted that the player saw the handbook guide.
  Event<> userActionReported;
  Event<const protocol::Msg_S2C&> userAction;
  /// After the user model has been refreshed from it.
  Event<const protocol::Msg_S2C&> userInfo;
  Event<const protocol::RequestBindThirdAccount_S2C&> bindResult;
  /// After a binding, for whoever shows the bind flags.
  Event<> bindingsChanged;
  /// The server has refused a level that only members may play.
  Event<> vipOnly;
  /// The server no longer takes the player's token.
  Event<> tokenExpired;
  /// Whether the server has sent a code to the phone number that was given.
  Event<bool> phoneCodeSent;

  // For the account, which writes the user model and the shared data from them before the events above tell
  // the screens. Nothing here may name the account, which lies below.
  /// A profile, pushed or in answer.
  Event<const protocol::Msg_S2C&> profileHeard;
  /// The server has linked another account.
  Event<const protocol::RequestBindThirdAccount_S2C&> bindingHeard;
  /// The common result of a binding that succeeded, with what was bound.
  Event<const std::string&> bindingConfirmed;
};

class MessageProcessor {
 public:
  /// Over the HTTP gate. The reply goes to whoever listens for its id; see `Request` for the other way.
  static void SendHttpMessage(protocol::Msg_C2S msg, bool isPrevent = false,
                              float delayLoadingTime = Request::kSpinnerDelay);
  static void SendHttpMessage(protocol::ProtoId id, bool isPrevent = false,
                              float delayLoadingTime = Request::kSpinnerDelay);
  /// Over the socket. While there is none the request is dropped; after a login, one is then asked for.
  static void SendMessage(protocol::Msg_C2S msg, bool isPrevent = false,
                          float delayLoadingTime = Request::kSpinnerDelay);
  static void SendMessage(protocol::ProtoId id, bool isPrevent = false,
                          float delayLoadingTime = Request::kSpinnerDelay);

  /// Hands an envelope to its listener. One whose body lacks what it requires, one that nobody listens for,
  /// and whatever a handler throws, is logged.
  static void AnalysisMessage(const protocol::Msg_S2C& msg);

  /// Registers the standing handlers: those of the messages that matter whatever screen is open.
  static void CommonMessageEventBind();
  static bool HasStandingHandler(protocol::ProtoId id);
  static ServerNews& news() { return Shared<ServerNews>(); }
  /// Connects the socket to the address that the gate gave in answer to the client's own question.
  static void RequestSocketHost(const protocol::Msg_S2C& msg);

 private:
  static void CommonResult(const protocol::Msg_S2C& msg);
  static void CommonResultSuccess(const protocol::Msg_S2C& msg);
  static void ErrorAction(const protocol::CommonResult_S2C& result);
  static void RequestUserAction(const protocol::Msg_S2C& msg);
  static void GetNewAchievement(const protocol::Msg_S2C& msg);
  static void NewVipAlertS2C(const protocol::Msg_S2C& msg);
  /// The account has signed in elsewhere. The game does nothing about it, but the push is heard, and so not
  /// logged as dropped.
  static void SingleSignOn(const protocol::Msg_S2C& msg) {}

  using Handler = void (*)(const protocol::Msg_S2C&);
  static const std::map<protocol::ProtoId, Handler>& StandingHandlers();
};
