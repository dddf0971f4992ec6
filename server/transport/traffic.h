// Watches the requests that arrive, and lets a test spoil the next one.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace protocol {
class Msg_C2S;
enum ProtoId : int;
}  // namespace protocol

namespace server {

struct ReceivedRequest {
  std::string path;                                  ///< Empty for a frame on the socket.
  std::string range;                                 ///< The Range header, if there was one.
  std::shared_ptr<const protocol::Msg_C2S> message;  ///< Null unless the request was an envelope.
};

/// Picks requests out.
class Target {
 public:
  /// Any envelope but the heartbeat.
  Target() = default;
  /// The envelopes with this id.
  Target(protocol::ProtoId id) : id_(id) {}
  /// The HTTP requests whose path ends like this: "Bundle.txt", "/status".
  Target(const char* pathEnd) : pathEnd_(pathEnd) {}

  bool Matches(const ReceivedRequest& request) const;

 private:
  std::optional<protocol::ProtoId> id_;
  std::optional<std::string> pathEnd_;
};

struct Fault {
  enum class Kind { None, Fail, Stall, Hold, Repeat, Cut, Answer };

  /// Whether the request is refused with an HTTP status and not with an `ErrorCode`.
  bool FailsTransport() const;

  Kind kind = Kind::None;
  int code = 0;
  std::string body;
};

/// Each fault strikes once. Of several that match a request, the one ordered first strikes.
class Traffic {
 public:
  explicit Traffic(bool keepLog) : keepLog_(keepLog) {}

  /// Refuses the request, with an `ErrorCode` or an HTTP status. On the socket, a status drops the
  /// connection.
  void FailNext(int code, Target target = {}) { Order(target, {Fault::Kind::Fail, code}); }
  /// Holds the request back, untouched, until `Release`.
  void StallNext(Target target = {}) { Order(target, {Fault::Kind::Stall}); }
  /// Serves the request at once, but holds its reply back until `Release`: a reply that others overtake.
  void HoldReplyToNext(Target target = {}) { Order(target, {Fault::Kind::Hold}); }
  /// Serves the request once, and sends the reply a second time down every open socket.
  void RepeatNext(Target target = {}) { Order(target, {Fault::Kind::Repeat}); }
  /// Serves the request, but closes the connection halfway through the reply.
  void CutNext(Target target = {}) { Order(target, {Fault::Kind::Cut}); }
  /// Serves the request, but answers with these bytes: as the HTTP body, or as the body of a frame.
  void AnswerNext(std::string body, Target target = {}) { Order(target, {Fault::Kind::Answer, 0, body}); }
  void GarbleNext(Target target = {}) { AnswerNext("\xFF\xFF<garbage>", target); }
  /// Lets the requests go on that are stalled now, and the replies that are held.
  void Release();
  /// Forgets the faults that have not struck, and releases.
  void ClearFaults();

  /// Nothing is being served, stalled requests aside. A request still on its way here does not count.
  bool IsIdle() const;
  int StalledCount() const;
  /// In order of arrival.
  std::vector<ReceivedRequest> Received() const;
  std::vector<ReceivedRequest> Received(const Target& target) const;
  /// Empties the log, so that a long run measures the server and not its record.
  void ForgetReceived();

  /// Marks the server as busy for as long as it lives.
  class Work {
   public:
    explicit Work(Traffic& traffic);
    ~Work();
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

   private:
    Traffic& traffic_;
  };

  /// Logs a request, waits out its stall if it has one, and says how to spoil it. Needs a `Work`.
  Fault Admit(const ReceivedRequest& request);
  /// For a request that was admitted with a `Hold`: waits until `Release`. Needs a `Work`.
  void HoldReply();
  /// Refuses the stalled requests, and all that come later.
  void Close();

 private:
  void Order(const Target& target, Fault fault);
  /// Counted as stalled meanwhile.
  void WaitForRelease(std::unique_lock<std::mutex>& lock);

  const bool keepLog_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::pair<Target, Fault>> faults_;
  std::vector<ReceivedRequest> log_;
  int working_ = 0;
  int stalled_ = 0;
  int releases_ = 0;
  bool closed_ = false;
};

}  // namespace server
