// One request over the HTTP gate, tied to its own answer.
//
//   protocol::RequestSign_C2S body;
//   body.set_datetime(day->dataTime);
//   Request(body)
//       .OneAtATime(signing_)
//       .OnReply(Unowned([day](const protocol::Msg_S2C& reply) { ... }))  // the model, whoever is gone
//       .OnReply(Bind(this, &SignNode::ShowReward))                       // the screen, if it still lives
//       .OnFailure(Bind(this, &SignNode::Refresh))
//       .Send();
//
// Every request that is sent ends exactly once, in a later frame, with either its replies or its failures.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prelude.h"
#include "protocol/envelopes.h"

namespace engine {
struct WebResponse;
}

/// Keeps a double tap from sending twice. It is free again before any handler of its request runs.
class InFlight : public Tracked {
 public:
  explicit operator bool() const { return busy_; }

 private:
  friend class Request;
  bool busy_ = false;
};

/// What a request needs of the account, which lies below it. The app connects these at its start.
struct RequestHooks {
  /// The signed-in player's token or, before the login, the one that it will use.
  std::function<std::string()> token = [] { return ""; };
  /// How often the player's holdings have changed so far. A request notes it when it goes.
  std::function<int()> holdingsChanges = [] { return 0; };
  /// While the standing handlers hear a reply, the count that its request noted; none after them.
  Callback<std::optional<int>> hearing;
};

class Request {
 public:
  static constexpr float kSpinnerDelay = 0.5f;
  /// How long a request waits for its answer.
  static constexpr double kTimeoutSeconds = 30;
  /// How long a spinner that waits for a request stays at most. The request's end closes it, by the time-out
  /// at the latest; but that counts from when the transfer began, which may be a little later.
  static constexpr double kSpinnerSeconds = 2 * kTimeoutSeconds;
  static RequestHooks& hooks() { return Shared<RequestHooks>(); }
  /// In place of an error code: the device was offline, or the answer was unusable or meant for an earlier
  /// login. Unlike with the other codes, the player has not been told.
  static constexpr int kNoAnswer = -1;

  explicit Request(protocol::Msg_C2S envelope);
  /// For a request without a body.
  explicit Request(protocol::ProtoId id);
  /// Any `…_C2S` body; its id follows from its type.
  explicit Request(const google::protobuf::Message& body);

  /// Hears the request's own reply, whose body is sure to be there; or, for a request that has no reply of
  /// its own, its success. No listener of that id hears it too, except the standing ones.
  Request& OnReply(Callback<const protocol::Msg_S2C&> handler);
  /// The same, ahead of the handlers given so far.
  Request& BeforeReply(Callback<const protocol::Msg_S2C&> handler);
  /// Hears every other end, after the common error tip: a `protocol::ErrorCode`,
  /// `protocol::kTransportFailure` or `kNoAnswer`.
  Request& OnFailure(Callback<int> handler);
  Request& OneAtATime(InFlight& guard);
  /// Blocks input until the answer is here, and shows the spinner after `delay` seconds.
  Request& WithSpinner(float delay = kSpinnerDelay);
  /// Tells the player nothing when the server cannot be reached: for what is tried again by itself.
  Request& Quietly();
  /// A refusal with this code is no error for this request: the player is not told, and only its own
  /// failure handlers hear it.
  Request& Expecting(int errorCode);
  /// Runs ahead of the failure handlers when an answer came but could not be read, cut or garbled: unlike
  /// with a time-out or a connection that failed, the server has surely heard the request.
  Request& WhenHeardButUnread(Action handler);

  /// False when its guard is busy; then nothing is sent and no handler runs.
  bool Send();

 private:
  void Post();
  void Complete(const engine::WebResponse& response) const;
  void Deliver(const protocol::Msg_S2C& reply) const;
  void FailLater() const;
  void Fail(int errorCode) const;
  void FailUnread() const;
  void Release() const;

  /// One for all copies: those that wait for the answer only read it.
  std::shared_ptr<protocol::Msg_C2S> envelope_;
  std::vector<Callback<const protocol::Msg_S2C&>> onReply_;
  std::vector<Callback<int>> onFailure_;
  std::vector<Action> onUnread_;
  Ref<InFlight> guard_;
  std::optional<float> spinnerDelay_;
  int spinnerHold_ = 0;  ///< None yet.
  bool isQuiet_ = false;
  std::optional<int> expectedRefusal_;
  /// `RequestHooks::holdingsChanges` when it went.
  int holdingsChangesWhenSent_ = 0;
};
